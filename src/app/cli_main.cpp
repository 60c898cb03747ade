#include <iostream>
#include <string>
#include <vector>

#include "app/cli.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  // A printed script carries its own CR LF line ends; a text-mode stdout would add a
  // CR before each LF.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int status = dunefold::RunCli(args, std::cout, std::cerr);
  std::cout.flush();
  return status;
}

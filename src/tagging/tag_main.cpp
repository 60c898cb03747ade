#include <iostream>
#include <string>
#include <vector>

#include "tagging/tag_tool.h"
#include "tagging/temp_cleanup.h"

int main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  // An interrupted run leaves no tagged copy behind.
  dunefold::InstallTempFileCleanup();
  return dunefold::RunTagTool(args, std::cout, std::cerr);
}

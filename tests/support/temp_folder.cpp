#include "support/temp_folder.h"

#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "common/files.h"

namespace dunefold::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::random_device rd;
  std::mt19937_64 gen(rd());
  for (int attempt = 0; attempt < 100; ++attempt) {
    path_ = fs::temp_directory_path() / ("dunefold-test-" + std::to_string(gen() % 100000000ULL));
    std::error_code ec;
    if (fs::create_directory(path_, ec)) return;
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string TempDir::str() const { return NativeText(path_); }

std::string TempDir::operator/(const std::string& name) const {
  return NativeText(path_ / NativePath(name));
}

std::string TempDir::Write(const std::string& relative, const std::string& bytes) const {
  const fs::path p = path_ / NativePath(relative);
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
  return NativeText(p);
}

std::string TempDir::MakeFolder(const std::string& relative) const {
  const fs::path p = path_ / NativePath(relative);
  fs::create_directories(p);
  return NativeText(p);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(NativePath(path), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace dunefold::testing

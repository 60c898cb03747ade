// A job's units handed to GNU parallel: the same MP3 bytes as dunefold-cli's own job,
// nothing done again by a second run with --update, and the same over ssh to two
// logins of an sshd that the test starts on a loopback port.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "support/temp_folder.h"

namespace dunefold::testing {
namespace {

namespace fs = std::filesystem;

// Every file under a folder by its path there, with its bytes.
std::map<std::string, std::string> Tree(const std::string& folder) {
  std::map<std::string, std::string> files;
  if (!fs::exists(folder)) return files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file())
      files[fs::relative(e.path(), folder).generic_string()] = ReadFile(e.path().string());
  return files;
}

class JobUnits : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = MissingPrograms({"sh", "sox", "lame", "flac", "parallel"});
    if (!missing.empty()) GTEST_SKIP() << "needs these Debian tools on PATH: " << missing;
    log_ = tmp_ / "tools.log";
    program_ = tmp_.MakeFolder("program");
    // Awkward names: the lines carry quotes, backslashes and % through printf and ssh.
    Source("Lib/Abba/Gold/01 It's \\ 100%.wav", 1.0);
    Source("Lib/Abba/Gold/02 b.flac", 1.25);
    Source("Lib/Zed/Live/01 It's \\ 100%.wav", 1.5);
    Source("Lib/Zed/Live/02 $HOME.wav", 0.75);
    // Gives a PARALLEL_HOME of the test's own, so no run touches the user's.
    setenv("PARALLEL_HOME", (tmp_ / "parallel-home").c_str(), 1);
  }

  void Source(const std::string& relative, double seconds) {
    ASSERT_TRUE(MakeSource(tmp_ / relative, seconds, tmp_ / "scratch.wav", log_)) << LogText(log_);
  }

  int Cli(std::vector<std::string> args) {
    args.insert(args.begin(), {DUNEFOLD_CLI_PATH, "encode", "--program-folder", program_,
                               "--switches", "-V 2", "--recursive"});
    args.push_back(tmp_ / "Lib");
    return RunSplit(args, tmp_ / "cli.out", tmp_ / "cli.err");
  }
  std::string Err() const { return ReadFile(tmp_ / "cli.err"); }

  TempDir tmp_;
  std::string log_, program_;
};

TEST_F(JobUnits, ThroughParallelTheyMakeTheJobsBytesAndARunAgainRedoesNothing) {
  ASSERT_EQ(Cli({"--output-folder", tmp_ / "by-cli"}), 0) << Err();
  const std::string units = tmp_ / "units.txt";
  ASSERT_EQ(Cli({"--update", "--output-folder", tmp_ / "by-units", "--units", units}), 0) << Err();
  EXPECT_EQ(ReadFile(tmp_ / "cli.out"), "4 units written to " + units + "\n");
  EXPECT_FALSE(fs::exists(tmp_ / "by-units/Lib/Abba/Gold/02 b.mp3")) << "written, not run";
  const std::string text = ReadFile(units);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << "one line a unit";

  const std::string joblog = tmp_ / "j.log";
  ASSERT_EQ(
      RunLogged({"parallel", "-j2", "--joblog", joblog, "--resume-failed", "-a", units}, log_), 0)
      << LogText(log_);
  const auto byCli = Tree(tmp_ / "by-cli");
  ASSERT_EQ(byCli.size(), 4u);
  EXPECT_TRUE(Tree(tmp_ / "by-units") == byCli) << "the same files, byte for byte";

  // Again, with the outputs there: every unit exits at once, no output is touched.
  std::map<std::string, fs::file_time_type> times;
  for (const auto& [path, bytes] : byCli)
    times[path] = fs::last_write_time(tmp_.path() / "by-units" / path);
  fs::remove(joblog);
  ASSERT_EQ(RunLogged({"parallel", "-j2", "--joblog", joblog, "-a", units}, log_), 0);
  for (const auto& [path, time] : times)
    EXPECT_EQ(fs::last_write_time(tmp_.path() / "by-units" / path), time) << path;
  // A changed source is redone by its own unit alone.
  fs::last_write_time(tmp_ / "Lib/Zed/Live/02 $HOME.wav",
                      fs::file_time_type::clock::now() + std::chrono::seconds(5));
  ASSERT_EQ(RunLogged({"parallel", "-j2", "-a", units}, log_), 0);
  for (const auto& [path, time] : times)
    EXPECT_EQ(fs::last_write_time(tmp_.path() / "by-units" / path) != time,
              path == "Lib/Zed/Live/02 $HOME.mp3")
        << path;
}

// An sshd of the test's own on a loopback port, with throwaway keys; logins as the user
// who runs the test.
class Sshd {
 public:
  explicit Sshd(const TempDir& tmp) : tmp_(tmp) {}
  ~Sshd() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      WaitForExit(pid_);
    }
  }
  // Empty when it runs; else why not.
  std::string Start() {
    if (!fs::exists("/usr/sbin/sshd")) return "no /usr/sbin/sshd (package openssh-server)";
    if (!MissingPrograms({"ssh", "ssh-keygen"}).empty()) return "no ssh or ssh-keygen";
    // sshd started as root wants the folder its service makes at boot.
    std::error_code ec;
    if (::geteuid() == 0) fs::create_directories("/run/sshd", ec);
    if (ec) return "cannot make /run/sshd: " + ec.message();
    const std::string log = tmp_ / "ssh.log";
    for (const char* key : {"host", "client"})
      if (RunLogged({"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", tmp_ / key}, log) != 0)
        return "ssh-keygen failed: " + LogText(log);
    fs::copy_file(tmp_ / "client.pub", tmp_ / "authorized_keys");
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 5; ++attempt) {
      port_ = std::to_string(20000 + random() % 40000);
      const std::string config = tmp_.Write(
          "sshd_config", "Port " + port_ + "\nListenAddress 127.0.0.1\nHostKey " + (tmp_ / "host") +
                             "\nAuthorizedKeysFile " + (tmp_ / "authorized_keys") + "\nPidFile " +
                             (tmp_ / "sshd.pid") +
                             "\nUsePAM no\nStrictModes no\nPasswordAuthentication no\n"
                             "KbdInteractiveAuthentication no\nPermitRootLogin "
                             "prohibit-password\n");
      pid_ = StartInOwnGroup({"/usr/sbin/sshd", "-D", "-e", "-f", config}, tmp_ / "sshd.log");
      if (pid_ < 0) return "sshd did not start";
      for (int tries = 0; tries < 50; ++tries) {
        std::vector<std::string> probe = SshCommand();
        probe.insert(probe.end(), {Login(), "true"});
        if (RunLogged(probe, log) == 0) return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      ::kill(pid_, SIGTERM);
      WaitForExit(pid_);
      pid_ = -1;
    }
    return "no login to sshd: " + LogText(tmp_ / "sshd.log") + LogText(log);
  }
  std::vector<std::string> SshCommand() const {
    return {"ssh",
            "-p",
            port_,
            "-i",
            tmp_ / "client",
            "-o",
            "StrictHostKeyChecking=no",
            "-o",
            "UserKnownHostsFile=/dev/null",
            "-o",
            "BatchMode=yes",
            "-o",
            "LogLevel=ERROR"};
  }
  std::string Login() const {
    const char* user = std::getenv("USER");
    return std::string(user != nullptr && *user != '\0' ? user : "root") + "@127.0.0.1";
  }

 private:
  const TempDir& tmp_;
  std::string port_;
  int pid_ = -1;
};

TEST_F(JobUnits, OverSshToTwoLoginsTheyMakeTheSameBytes) {
  TempDir sshFolder;
  Sshd sshd(sshFolder);
  if (const std::string why = sshd.Start(); !why.empty()) {
    // On CI the ssh run is part of what must pass.
    if (const char* ci = std::getenv("CI"); ci != nullptr && std::string(ci) == "true")
      FAIL() << why;
    GTEST_SKIP() << "no sshd for the test: " << why;
  }
  ASSERT_EQ(Cli({"--output-folder", tmp_ / "by-cli"}), 0) << Err();
  const std::string units = tmp_ / "units.txt";
  ASSERT_EQ(Cli({"--output-folder", tmp_ / "by-ssh", "--units", units}), 0) << Err();

  std::string ssh;
  for (const auto& word : sshd.SshCommand()) ssh += (ssh.empty() ? "" : " ") + word;
  // Two logins of one machine: the second spelled with the address alone.
  const std::string joblog = tmp_ / "j.log";
  ASSERT_EQ(RunLogged({"parallel", "--ssh", ssh, "--sshlogin", "1/" + sshd.Login(), "--sshlogin",
                       "1/" + sshd.Login().substr(sshd.Login().find('@') + 1), "--joblog", joblog,
                       "--resume-failed", "-a", units},
                      log_),
            0)
      << LogText(log_);
  EXPECT_TRUE(Tree(tmp_ / "by-ssh") == Tree(tmp_ / "by-cli"));
  EXPECT_EQ(Tree(tmp_ / "by-ssh").size(), 4u);
  // Both logins took units, and every unit ended well.
  std::set<std::string> hosts;
  std::set<std::string> exits;
  const std::string jobs = ReadFile(joblog);
  for (std::size_t at = jobs.find('\n') + 1; at < jobs.size();) {
    const std::size_t end = jobs.find('\n', at);
    std::vector<std::string> fields;
    for (std::size_t f = at; fields.size() < 8;) {
      const std::size_t tab = jobs.find('\t', f);
      fields.push_back(jobs.substr(f, tab - f));
      f = tab + 1;
    }
    hosts.insert(fields[1]);
    exits.insert(fields[6]);
    at = end == std::string::npos ? jobs.size() : end + 1;
  }
  EXPECT_EQ(hosts, (std::set<std::string>{sshd.Login(), "127.0.0.1"}));
  EXPECT_EQ(exits, std::set<std::string>{"0"});
}

}  // namespace
}  // namespace dunefold::testing

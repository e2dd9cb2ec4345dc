// ShellExecute: arguments split by the command-line rules, the show command
// and working folder handed to the child, documents given to the opener,
// and the error codes for everything that cannot start (nothing is started
// then).
#include <gtest/gtest.h>

#include <win/shell.h>
#include <win/user.h>

#include "shell/shell.h"
#include "user/core/core.h"
#include "test_support.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

using namespace win;
using testing_support::ScopedCwd;
using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

// Started by ShellExecute: the test binary itself, told by SHELL_TEST_DUMP
// where to write what it got (its arguments, folder and show command).
__attribute__((constructor)) void dump_if_child() {
  const char* out = std::getenv("SHELL_TEST_DUMP");
  if (!out) return;
  std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
  std::ofstream f(std::string(out) + ".tmp", std::ios::binary);
  char cwd[4096] = "";
  if (!getcwd(cwd, sizeof cwd)) cwd[0] = 0;
  // The platform library took the show command from the environment as
  // it loaded: ask it what it got.
  f << "cwd=" << cwd << "\nshow=" << platform::startup_show_command() << "\n";
  // Arguments after argv[0], one per line, NULs as separators in cmdline.
  std::size_t first = all.find('\0');
  for (std::size_t at = first + 1; first != std::string::npos && at < all.size();) {
    std::size_t end = all.find('\0', at);
    f << "arg=" << all.substr(at, end - at) << "\n";
    at = end + 1;
  }
  f.close();
  std::rename((std::string(out) + ".tmp").c_str(), out);
  std::_Exit(0);
}

std::string self() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return std::string(buf, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
}

// Waits for the child's report.
std::optional<std::string> report(const std::string& path) {
  for (int i = 0; i < 400; ++i) {
    if (auto s = testing_support::read_file(path)) return s;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return std::nullopt;
}

int code(HINSTANCE h) { return static_cast<int>(reinterpret_cast<UINT_PTR>(h)); }

}  // namespace

TEST(CommandLine, SplitsByTheUsualRules) {
  struct Case {
    const char* in;
    std::vector<std::string> out;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"5", {"5"}},
      {"a b\tc", {"a", "b", "c"}},
      {"  lead  trail  ", {"lead", "trail"}},
      {R"("a b" c)", {"a b", "c"}},
      {R"(a"b c"d)", {"ab cd"}},
      {R"("")", {""}},
      {R"(a "" b)", {"a", "", "b"}},
      {R"(a\b)", {R"(a\b)"}},
      {R"(a\\b)", {R"(a\\b)"}},
      {R"(a\"b)", {R"(a"b)"}},
      {R"(a\\"b c")", {R"(a\b c)"}},
      {R"(a\\\"b)", {R"(a\"b)"}},
      {R"("C:\Program Files\TV\" x)", {R"(C:\Program Files\TV" x)"}},
      {R"("C:\Program Files\TV\\" x)", {R"(C:\Program Files\TV\)", "x"}},
      {R"("say ""hi""")", {R"(say "hi")"}},
      {R"("unterminated)", {"unterminated"}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::split_command_line(c.in), c.out) << c.in;
}

struct ShellExecute_ : ::testing::Test {
  TempDir dir;
  std::string dump = dir / "dump.txt";
  ScopedEnv env{"SHELL_TEST_DUMP", dump};
};

TEST_F(ShellExecute_, AProgramStartsWithItsArgumentsShowCommandAndFolder) {
  std::string work = dir / "work";
  mkdir(work.c_str(), 0755);
  HINSTANCE h = ShellExecute(nullptr, "OPEN", self().c_str(), R"(5 "two words" a\"b)", work.c_str(), SW_HIDE);
  ASSERT_GT(code(h), 32);
  auto r = report(dump);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, "cwd=" + work + "\nshow=0\narg=5\narg=two words\narg=a\"b\n");
}

TEST_F(ShellExecute_, AWindowsNameFindsTheProgram) {
  // "VEXEL.EXE" in the settings finds ./vexel: the ending goes, the case
  // is looked up.
  std::string prog = dir / "vexel";
  std::filesystem::copy_file(self(), prog);
  chmod(prog.c_str(), 0755);
  ScopedCwd cwd(dir.path());
  ASSERT_GT(code(ShellExecute(nullptr, nullptr, ".\\VEXEL.EXE", "7", "", SW_SHOWNORMAL)), 32);
  auto r = report(dump);
  ASSERT_TRUE(r);
  EXPECT_NE(r->find("show=1\narg=7\n"), std::string::npos) << *r;
}

TEST_F(ShellExecute_, DocumentsGoToTheOpenerAndNothingElseStarts) {
  std::string doc = dir / "notes.txt";
  testing_support::write_file(doc, "hello");
  std::string garbage = dir / "broken";
  testing_support::write_file(garbage, "\x7f" "ELF but not really");
  chmod(garbage.c_str(), 0755);
  std::string missing_opener = dir / "no-opener";
  struct Case {
    const char* what;
    std::string op, file, dir;
    std::string opener;
    int want;
  } cases[] = {
      {"missing program", "open", dir / "nope", "", self(), SE_ERR_FNF},
      {"missing folder", "open", dir / "nodir/prog", "", self(), SE_ERR_PNF},
      {"empty name", "open", "", "", self(), SE_ERR_FNF},
      {"bare name nowhere", "open", "telvana-no-such-program", "", self(), SE_ERR_FNF},
      {"working folder missing", "open", self(), dir / "gone", self(), SE_ERR_PNF},
      {"unknown verb", "print", doc, "", self(), SE_ERR_NOASSOC},
      {"no opener for documents", "open", doc, "", missing_opener, SE_ERR_NOASSOC},
      {"not a program", "open", garbage, "", self(), ERROR_BAD_FORMAT},
  };
  for (const Case& c : cases) {
    platform::set_document_opener(c.opener);
    int got = code(ShellExecute(nullptr, c.op.c_str(), c.file.c_str(), "", c.dir.c_str(), SW_SHOWNORMAL));
    EXPECT_EQ(got, c.want) << c.what;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(testing_support::read_file(dump)) << "something started";

  // With an opener, the document is handed to it.
  platform::set_document_opener(self());
  ASSERT_GT(code(ShellExecute(nullptr, "Open", doc.c_str(), "ignored", nullptr, SW_SHOWNORMAL)), 32);
  auto r = report(dump);
  ASSERT_TRUE(r);
  EXPECT_NE(r->find("arg=" + doc + "\n"), std::string::npos) << *r;
  platform::set_document_opener("/usr/bin/xdg-open");
}

namespace {

// The state letter of a process in /proc ('Z' for a zombie), 0 when gone.
char process_state(DWORD pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return 0;
  auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : 0;
}

}  // namespace

// Every started program is collected as it ends, however it ends, with or
// without a handle to it and with no further call into the shell: none
// stays a zombie. A handle tells the process id and when it has ended.
TEST(ShellExecuteEx, StartedProgramsAreCollectedAtOnceAndTheirHandlesSeeTheEnd) {
  struct Case {
    const char* name;
    const char* args;
    bool kill_it;
  } cases[] = {
      {"ends by itself", "-c exit", false},
      // Arguments split as command lines are: double quotes group words.
      {"killed", "-c \"sleep 30\"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SHELLEXECUTEINFO info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = "open";
    info.lpFile = "/bin/sh";
    info.lpParameters = c.args;
    info.nShow = SW_HIDE;
    ASSERT_TRUE(ShellExecuteEx(&info));
    ASSERT_NE(info.hProcess, nullptr);
    DWORD pid = GetProcessId(info.hProcess);
    ASSERT_GT(pid, 0u);
    if (c.kill_it) {
      EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_TIMEOUT);
      ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(process_state(pid), 0) << "collected, not a zombie";
    EXPECT_EQ(GetProcessId(info.hProcess), pid);
    EXPECT_TRUE(CloseHandle(info.hProcess));
    EXPECT_EQ(GetProcessId(info.hProcess), 0u);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_FAILED);
  }
  // Without a handle: the plain ShellExecute's program is collected too.
  ASSERT_GT(code(ShellExecute(nullptr, "open", "/bin/sh", "-c \"echo $$ > /dev/null\"", "", SW_HIDE)), 32);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  siginfo_t si{};
  const bool ended_child_left = waitid(P_ALL, 0, &si, WEXITED | WNOHANG | WNOWAIT) == 0 && si.si_pid != 0;
  EXPECT_FALSE(ended_child_left) << "a zombie child is left";
}

// `vantorel new` and `vantorel sync` when the server's link breaks part-way: cut after a number
// of bytes spread over a whole run, or stalled (nothing more forwarded, the connection kept
// open). Every run ends by itself with exit 1 and the engine's message, or with 143 on SIGTERM,
// never by a signal of its own, and the project file stays as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/host_run.hpp"
#include "platform/text/unicode.hpp"
#include "support/schema_script.hpp"
#include "support/tcp_proxy.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"

namespace vantorel::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Cut points per command and engine, spread evenly over the bytes of a whole run.
constexpr int kCuts = 60;
// Longer than any of these runs takes: a run still going then hangs.
constexpr auto kHangGuard = 60s;

// Tables beyond ASCII, a view and a detail table: every step of a load goes over the link.
std::vector<std::u16string> schemaFor(Dbms dbms) {
  const bool maria = dbms == Dbms::MariaDb;
  const std::u16string q = maria ? u"`" : u"\"";
  return {
      u"CREATE TABLE kunde (id INTEGER PRIMARY KEY, name VARCHAR(40) NOT NULL DEFAULT 'café')",
      u"CREATE TABLE " + q + u"Øl_größe" + q + u" (id INTEGER PRIMARY KEY, " + q + u"maß" + q +
          u" VARCHAR(20), kunde_id INTEGER REFERENCES kunde (id))",
      u"CREATE TABLE " + q + u"東京" + q + u" (nr INTEGER PRIMARY KEY, wert NUMERIC(10,2))",
      u"CREATE VIEW summe AS SELECT kunde_id, COUNT(*) AS n FROM " + q + u"Øl_größe" + q +
          u" GROUP BY kunde_id",
      u"INSERT INTO kunde VALUES (1, 'Åse'), (2, 'Zoë')",
  };
}

// The run's end, or nothing when it was still going after the guard (then it is killed).
std::optional<HostExit> finish(HostRun& run, std::chrono::seconds guard = kHangGuard) {
  const auto until = std::chrono::steady_clock::now() + guard;
  while (run.running()) {
    if (std::chrono::steady_clock::now() > until) {
      ::kill(run.pid(), SIGKILL);
      run.wait();
      return std::nullopt;
    }
    std::this_thread::sleep_for(20ms);
  }
  return run.wait();
}

// The names and contents of the files in the folder. A project's lock file is left out: one
// that a run ending at once leaves behind is stale and blocks no later run.
std::vector<std::pair<std::string, std::string>> snapshot(const fs::path& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() != ".lock") {
      files.emplace_back(fs::relative(entry.path(), folder).string(), readFile(entry.path()));
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

class BrokenLink : public DatabaseTest {
 protected:
  struct Engine {
    Dbms dbms;
    const char* label;
  };
  static constexpr Engine kEngines[] = {{Dbms::MariaDb, "MariaDB"}, {Dbms::Postgres, "PostgreSQL"}};

  int serverPort(Dbms dbms) {
    return dbms == Dbms::MariaDb ? databases().mariadb().port() : databases().postgres().port();
  }
  // A fresh database with the schema, and its connection string through the proxy.
  std::string prepare(Dbms dbms, const TcpProxy& proxy) {
    const std::u16string direct = freshDatabase(databases(), dbms);
    run(direct, schemaFor(dbms));
    std::string text = toUtf8(direct);
    const std::string port = "Port=" + std::to_string(serverPort(dbms));
    const std::size_t at = text.find(port);
    EXPECT_NE(at, std::string::npos) << text;
    return text.replace(at, port.size(), "Port=" + std::to_string(proxy.port()));
  }
  std::vector<std::string> newArguments(const std::string& connection) const {
    return {"new", project_.string(), "--connect", connection, "--force"};
  }
  std::vector<std::string> syncArguments() const { return {"sync", project_.string(), "--yes"}; }

  // Runs the command over a whole link, where it must succeed; the bytes of the server's answers
  // it waited for, 0 when it failed.
  std::uint64_t wholeRun(TcpProxy& proxy, const std::vector<std::string>& arguments) {
    proxy.arm(TcpProxy::Fault::None);
    HostRun run(arguments, dir_.path());
    const std::optional<HostExit> end = finish(run);
    const bool succeeded = end && end->code == 0;
    EXPECT_TRUE(succeeded) << (end ? end->err : "still running");
    return succeeded ? proxy.lastReplyEnd() : 0;
  }

  // Runs the command cut at each point in turn: each run ends with 1 and a message, and leaves
  // the folder as it was.
  // driverMayFail: the driver is one that can crash inside its own call when the link breaks
  // there (MariaDB's); the run then ends by the fault guard, still with 1 and a message.
  void expectEveryCutFails(TcpProxy& proxy, const std::vector<std::string>& arguments,
                           std::uint64_t runBytes, bool driverMayFail) {
    const auto before = snapshot(dir_.path());
    int failures = 0;
    for (int i = 0; i <= kCuts && failures < 3; ++i) {
      // The first cut point is 0: nothing gets through at all.
      const std::uint64_t cut = runBytes * static_cast<std::uint64_t>(i) / (kCuts + 1);
      proxy.arm(TcpProxy::Fault::Cut, cut);
      HostRun run(arguments, dir_.path());
      const std::optional<HostExit> end = finish(run);
      const std::string where =
          "cut after " + std::to_string(cut) + " of " + std::to_string(runBytes) + " bytes";
      if (!end) {
        ADD_FAILURE() << where << ": still running";
        ++failures;
        continue;
      }
      const bool guarded = end->err.find("the database driver failed") != std::string::npos;
      const bool sound = end->signal == 0 && end->code == 1 && !end->err.empty() &&
                         (driverMayFail || !guarded) && proxy.faulted() &&
                         snapshot(dir_.path()) == before;
      if (!sound) {
        ++failures;
        ADD_FAILURE() << where << ": exit " << end->code << ", signal " << end->signal
                      << (proxy.faulted() ? "" : ", the cut was not reached")
                      << (snapshot(dir_.path()) == before ? "" : ", the folder changed") << "\n"
                      << end->err;
      }
    }
  }

  TempDir dir_;
  fs::path project_ = dir_.path() / "p.vtp";
};

TEST_F(BrokenLink, EveryCutOfNewAndSyncEndsWithAMessageAndChangesNothing) {
  for (const Engine& engine : kEngines) {
    SCOPED_TRACE(engine.label);
    TcpProxy proxy(serverPort(engine.dbms));
    const std::string connection = prepare(engine.dbms, proxy);

    // The last byte the server sends ends the last answer the run waits for.
    const std::uint64_t newBytes = wholeRun(proxy, newArguments(connection));
    ASSERT_GT(newBytes, 0U);
    expectEveryCutFails(proxy, newArguments(connection), newBytes, engine.dbms == Dbms::MariaDb);

    const std::uint64_t syncBytes = wholeRun(proxy, syncArguments());
    ASSERT_GT(syncBytes, 0U);
    expectEveryCutFails(proxy, syncArguments(), syncBytes, engine.dbms == Dbms::MariaDb);
  }
}

TEST_F(BrokenLink, AServerThatStopsAnsweringEndsTheRunAtTheTimeLimit) {
  for (const Engine& engine : kEngines) {
    SCOPED_TRACE(engine.label);
    TcpProxy proxy(serverPort(engine.dbms));
    const std::string connection = prepare(engine.dbms, proxy);
    const std::uint64_t runBytes = wholeRun(proxy, newArguments(connection));
    ASSERT_GT(runBytes, 0U);
    const auto before = snapshot(dir_.path());

    // Stalled in the middle of the load, then at the very start (while connecting).
    for (const std::uint64_t stall : {runBytes / 2, std::uint64_t{0}}) {
      SCOPED_TRACE("stalled after " + std::to_string(stall) + " bytes");
      proxy.arm(TcpProxy::Fault::Stall, stall);
      HostRun run(newArguments(connection), dir_.path(), {"VANTOREL_DB_TIMEOUT=2"});
      const std::optional<HostExit> end = finish(run);
      ASSERT_TRUE(end) << "still running";
      EXPECT_TRUE(proxy.faulted());
      EXPECT_EQ(end->signal, 0);
      EXPECT_EQ(end->code, 1) << end->err;
      EXPECT_NE(end->err.find("did not answer within 2 seconds"), std::string::npos) << end->err;
      EXPECT_EQ(snapshot(dir_.path()), before);
    }
  }
}

TEST_F(BrokenLink, SigtermEndsARunWaitingOnAStalledServer) {
  for (const Engine& engine : kEngines) {
    SCOPED_TRACE(engine.label);
    TcpProxy proxy(serverPort(engine.dbms));
    const std::string connection = prepare(engine.dbms, proxy);
    const std::uint64_t newBytes = wholeRun(proxy, newArguments(connection));
    ASSERT_GT(newBytes, 0U);
    const std::uint64_t syncBytes = wholeRun(proxy, syncArguments());
    ASSERT_GT(syncBytes, 0U);
    const auto before = snapshot(dir_.path());

    struct Case {
      const char* label;
      std::vector<std::string> arguments;
      std::uint64_t stall;
    } cases[] = {
        {"new, while connecting", newArguments(connection), 0},
        {"new, while loading", newArguments(connection), newBytes / 2},
        {"sync, while reading", syncArguments(), syncBytes / 2},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.label);
      proxy.arm(TcpProxy::Fault::Stall, c.stall);
      // No time limit: only the signal can end the wait.
      HostRun run(c.arguments, dir_.path(), {"VANTOREL_DB_TIMEOUT=0"});
      while (!proxy.faulted() && run.running()) std::this_thread::sleep_for(10ms);
      // Long enough for the run to be waiting on the server.
      std::this_thread::sleep_for(300ms);
      ::kill(run.pid(), SIGTERM);
      const std::optional<HostExit> end = finish(run, 15s);
      ASSERT_TRUE(end) << "still running after SIGTERM";
      EXPECT_EQ(end->signal, 0);
      EXPECT_EQ(end->code, 143) << end->err;
      EXPECT_EQ(snapshot(dir_.path()), before);
    }
  }
}

}  // namespace
}  // namespace vantorel::test

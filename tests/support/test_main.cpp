#include <gtest/gtest.h>

#include "engine/engine_setup.hpp"
#include "foundation/engine_session.hpp"
#include "platform/sys/folders.hpp"
#include "support/temp_home.hpp"
#include "surface/notice_boxes.hpp"

namespace {

// Every test starts in a session of its own: nothing one test leaves behind (a failure's text,
// a folder, a shared object) reaches the next. Its notices are shown as the host program shows
// those of its session.
class FreshSessionPerTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    const vantorel::Ref<vantorel::EngineSession> session =
        vantorel::makeRef<vantorel::EngineSession>();
    vantorel::showSessionNotices(*session);
    vantorel::useThreadSession(session);
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // No test may touch the developer's own settings store.
  vantorel::test::isolateHome();
  vantorel::sys::publishDataFolder();
  vantorel::installEngineOperations();
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSessionPerTest);
  return RUN_ALL_TESTS();
}

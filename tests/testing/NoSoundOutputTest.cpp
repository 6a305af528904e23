// A machine whose sound server cannot be reached: the real sound device finds no output, so the
// supervisor is asked before an on-screen test (the box itself: EntryMethodFormTest).
#include <QElapsedTimer>
#include <cstdlib>

#include "support/GuiTestSupport.h"
#include "testing/windows/SoundPlayer.h"

namespace vlt {
namespace {

class NoSoundOutputTest : public test::GuiTest {
 protected:
  static void SetUpTestSuite() {
    // Before Qt first looks for audio devices: a server address where nothing listens.
    setenv("PULSE_SERVER", "unix:/nonexistent/vlt-no-pulseaudio/native", 1);
  }
};

TEST_F(NoSoundOutputTest, TheSystemDeviceFindsNoOutputWhenNoSoundServerAnswers) {
  QElapsedTimer took;
  took.start();
  EXPECT_FALSE(services.SoundOutputFound());
  EXPECT_LT(took.elapsed(), 30000);  // guards against a hang only
  // The presentation's own device agrees, so it presents silently.
  EXPECT_FALSE(services.soundDevice()->Usable());
}

}  // namespace
}  // namespace vlt

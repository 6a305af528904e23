// The presentation's answer-to-next-item latency: Enter on an answer choice until the next item
// is built, focused, its recording started and the window painted. Budget: under 16 ms, one
// frame, so the client never sees the old item linger.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <memory>

#include "../tests/support/TempDir.h"
#include "../tests/testing/QuestionDbFixture.h"
#include "BenchSupport.h"
#include "clients/ClientFile.h"
#include "shell/Session.h"
#include "testing/QuestionStore.h"
#include "testing/windows/PresentQAForm.h"
#include "testing/windows/SoundPlayer.h"

namespace {

// Accepts every recording and plays none: the file look-up stays in the measured path.
class SilentDevice final : public vlt::SoundDevice {
 public:
  // Reporting every recording as usable keeps the form on its normal path, where it looks up each
  // recording's file before playing.
  bool Usable() override { return true; }
  // The file name's length goes through DoNotOptimize, so building that name is never optimised
  // out of the timed step.
  void Play(const QString& file) override { benchmark::DoNotOptimize(file.size()); }
  void Stop() override {}
};

// Reads the number before the first ". " of the question text, e.g. "17. …" gives 17; text without
// a leading number gives 0.
int ItemOnScreen(QTextEdit* question) {
  return question->toPlainText().section(". ", 0, 0).toInt();
}

void BM_EnterToNextItem(benchmark::State& state) {
  vlt::test::TempDir dir;
  vlt::Session session;
  auto& install = session.install;
  install.DatabaseFileName = dir.path() / "VLT32.MDB";
  install.DataFileName = dir.path() / "DATA201.VLT";
  install.SoundRoot = dir.path();
  vlt::test::WriteQuestionDb(install.DatabaseFileName, {"English"});
  // Recordings exist only for items 1 to 102, the question and its first answer choice, so the
  // loop must stay within those items.
  for (int id = 1; id <= 102; ++id) {
    vlt::test::WriteFakeRecording(
        vlt::SoundFileName(install.SoundRoot, "English", "Q" + std::to_string(id)));
    vlt::test::WriteFakeRecording(
        vlt::SoundFileName(install.SoundRoot, "English", "A" + std::to_string(id) + "_1"));
  }
  session.clients.Load(install.DataFileName);
  const auto draft = session.clients.DraftForNextSlot(
      vlt::NewClientRecord("Bench Client", "30", '1', '1', '4', "03/14/2026"));
  vlt::ui::Services services;
  services.soundDevice = [] { return std::make_unique<SilentDevice>(); };

  std::vector<vlt::QuestionRow> rows;
  try {
    rows = vlt::QuestionStore(install.DatabaseFileName).ReadTable("English");
  } catch (const vlt::QuestionStoreError&) {
    state.SkipWithError("the question table could not be loaded");
    return;
  }
  // The responses come from a fresh draft, so every item starts unanswered.
  vlt::PresentQAForm form(services, vlt::FieldText(draft->record.Responses), std::move(rows),
                          QStringLiteral("English"), install.SoundRoot, nullptr);
  form.show();
  QApplication::processEvents();
  auto* instructions = form.findChild<QTextEdit*>("txtInstructions");
  auto* question = form.findChild<QTextEdit*>("txtQuestion");
  auto* first = form.findChild<QPushButton*>("cmdMenuChoice(0)");
  // Both Returns, and the processEvents after them, happen before timing, so the loop starts with
  // an item in txtQuestion.
  QTest::keyClick(instructions, Qt::Key_Return);
  QTest::keyClick(instructions, Qt::Key_Return);
  QApplication::processEvents();

  for (auto _ : state) {
    state.PauseTiming();
    // Stay inside section 1: step back to item 2 before its end comes near.
    if (ItemOnScreen(question) >= 100)
      while (ItemOnScreen(question) > 2) QTest::keyClick(question, Qt::Key_F10);
    QTest::keyClick(question, Qt::Key_Down);
    // The item number is read after the Down key, so the check below compares against the item the
    // Enter will leave.
    const int before = ItemOnScreen(question);
    state.ResumeTiming();

    QTest::keyClick(first, Qt::Key_Return);
    // processEvents stays inside the timed span so that building, focusing and painting the next
    // item are all counted.
    QApplication::processEvents();

    state.PauseTiming();
    // The check runs with timing paused; from item 5, Enter must bring item 6 with txtQuestion
    // focused, or the run stops with an error.
    if (ItemOnScreen(question) != before + 1 || !question->hasFocus()) {
      state.SkipWithError("Enter did not bring the next item");
      break;
    }
    state.ResumeTiming();
  }
  form.findChild<QTextEdit*>("txtQuestion")->setFocus();
  QTest::keyClick(question, Qt::Key_F10, Qt::ShiftModifier | Qt::AltModifier);
}
BENCHMARK(BM_EnterToNextItem)->Unit(benchmark::kMillisecond);

}  // namespace

// RunGuiBenchmarks creates the QApplication that the form needs before any benchmark runs.
int main(int argc, char** argv) { return vlt::bench::RunGuiBenchmarks(argc, argv); }

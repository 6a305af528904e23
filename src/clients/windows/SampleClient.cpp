// The sample client the main menu's button adds: the demonstration's answers, dated today,
// committed through the client store with the one retry rule.
#include <QCoreApplication>

#include "clients/ClientRecord.h"
#include "clients/ClientStore.h"
#include "shell/Clock.h"
#include "shell/windows/FormConventions.h"
#include "shell/windows/Navigation.h"
#include "shell/windows/Services.h"
#include "shell/windows/Ui.h"

namespace vlt::nav {

Outcome AddSampleClient(const ui::Services& services, QWidget* parent, ClientStore& clients) {
  const auto draft =
      clients.DraftForNextSlot(SampleClientRecord(FormatRecordDate(services.today())));
  if (!draft) {
    services.Beep();  // a full table
    return Outcome::Cancelled;
  }
  const bool saved =
      ui::SaveWithRetry(services, parent, ui::ApplicationTitle(),
                        QStringLiteral("The sample client could not be saved.\n\n%1"), [&] {
                          ui::WaitCursorOn();
                          try {
                            clients.CommitNewClient(*draft);
                          } catch (...) {
                            ui::WaitCursorOff();  // not behind the box
                            throw;
                          }
                        });
  if (!saved) return Outcome::Cancelled;
  QCoreApplication::processEvents();
  ui::WaitCursorOff();
  return Outcome::Completed;
}

}  // namespace vlt::nav

#pragma once
// frmClientInfo: the client's name, age, gender, ethnicity/race and education, typed for a new
// client or corrected for an existing one (three changes in all, never after the name was
// deleted). The form gets its subject and changes nothing itself: a new client's fields are
// taken by whoever opened it, and a stored client's accepted change goes to the save it is given.
#include <array>
#include <functional>
#include <optional>
#include <utility>

#include "clients/ClientInfo.h"
#include "clients/NewClient.h"
#include "shell/windows/FormConventions.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace vlt {

// Whom the form is for: a client being added, or a stored client.
enum class ClientMode { NewClient, ExistingClient };

struct ClientInfoSubject {
  ClientMode mode = ClientMode::NewClient;
  int storedClients = 0;                // how many clients are stored: a new one needs room
  ClientRecord record = BlankRecord();  // an existing client's record as stored
  // Writes an existing client's accepted change: true once written, false when the person gave
  // up (the form then stays open). `boxParent` is the form, for the boxes the save shows.
  std::function<bool(QWidget* boxParent, const ClientRecord& edited)> saveEdit;
};

class ClientInfoForm : public ui::Form {
  Q_OBJECT
 public:
  ClientInfoForm(const ui::Services& services, ClientInfoSubject subject,
                 QWidget* parent = nullptr);

  // Form_Load: clears the baselines and, for an existing client, shows its record.
  void Load();
  // The new client's fields once "Information OK" accepted them (they fit a record); nothing
  // before, or for an existing client. The form keeps no copy.
  std::optional<ClientInfoValues> TakeNewClient() { return std::exchange(typed_, std::nullopt); }
  // Fills the fields from the subject's record and takes them as baselines.
  void RecordToScreen();

  int ChangeCount() const { return counter_.Count(); }

 protected:
  void FormActivate() override;
  void MenuChoiceFocused(int index) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void CancelRequested() override { CancelInput(); }

 private:
  QWidget* Field(ClientField f) const;
  QComboBox* List(DemographicList list) const;
  int FieldOf(QObject* o) const;
  QString FieldText(ClientField f) const;
  ClientInfoValues ScreenValues() const;

  bool FieldKey(ClientField f, QKeyEvent* k);
  // Tab or Enter in a field: true when the field was accepted (focus then moves on).
  bool FinishField(ClientField f, bool moveOn);
  void FieldFocusIn(ClientField f);
  void FieldFocusOut(ClientField f);
  // List matching on the list's current text; `dropDown`: open the list when nothing matches.
  void MatchList(DemographicList list, bool dropDown);
  void SetFieldsEnabled(bool on);
  void LimitReachedWhileEditing();
  // The box shown when a record reaches or has reached its three changes.
  void ShowEditedThreeTimes();
  void OpenedOnce();
  QString OkHelp() const;
  void InformationOk();
  void CancelInput();
  // A refusal box with the program's title.
  void Critical(const QString& text);

  ClientInfoSubject subject_;
  QGroupBox* fieldsFrame = nullptr;
  std::array<QLabel*, kClientFieldCount> fieldLabels{};
  QLineEdit* nameField = nullptr;
  QLineEdit* ageField = nullptr;
  QComboBox* genderList = nullptr;
  QComboBox* raceList = nullptr;
  QComboBox* educationList = nullptr;

  bool editing_ = false;      // ClientMode::ExistingClient
  bool nameDeleted_ = false;  // the existing client's name was deleted: nothing may change
  std::optional<ClientInfoValues> typed_;
  int storedCount_ = 0;  // EditCount when the form opened
  ChangeCounter counter_;
  bool opened_ = false;
};

}  // namespace vlt

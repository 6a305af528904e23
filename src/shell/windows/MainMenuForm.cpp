/*
 * Builds and runs the program's main menu: a blue panel holding four menu buttons beside the
 * client list, a data-disk label, the logos, and a menu bar of options. Load runs start-up as
 * numbered steps through RunStartupStep, which turns a thrown error into a box that either repeats
 * the step or ends the program. Each menu button hides the panel, hands the work to
 * MainMenuCommands, and then offers any test in progress. Activate refills the list and the
 * highlights whenever the menu comes back. Option items switch the data disk or the installation
 * through the Workplace and redraw the menu afterwards. EndProgram ends the program once, guarded
 * by ended_.
 */
#include "shell/windows/MainMenuForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <string>
#include <string_view>
#include <utility>

#include "clients/ClientFileCheck.h"
#include "clients/windows/DamagedDataDisk.h"
#include "shell/Clock.h"
#include "shell/DataDisks.h"
#include "shell/ImportInstallation.h"
#include "shell/OldPlatformPath.h"
#include "shell/Settings.h"
#include "shell/StartupError.h"
#include "shell/Workplace.h"
#include "shell/windows/AboutForm.h"
#include "shell/windows/Accessibility.h"
#include "shell/windows/ChooseDataDiskForm.h"
#include "shell/windows/Logos.h"
#include "shell/windows/MainMenuCommands.h"
#include "shell/windows/MenuKeys.h"
#include "shell/windows/NumLock.h"
#include "shell/windows/SingleInstance.h"
#include "shell/windows/Ui.h"

namespace vlt::ui {
namespace {

// The window as designed, in twips; positions are relative to the control's container.
struct NamedPlace {
  std::string_view name;
  int left, top, width, height;
};
constexpr NamedPlace kLayout[] = {
    {"frmMainMenu", 0, 0, 8985, 6090},  // client area below the menu bar
    {"frMainMenu", 0, 0, 5535, 5475},   // placed by Form_Activate
    {"fraClient", 120, 180, 2775, 4455},
    {"lbNameDisplay", 120, 270, 2535, 3960},
    {"cmdMenuChoice(0)", 3120, 300, 2235, 375},
    {"cmdMenuChoice(1)", 3120, 840, 2235, 375},
    {"cmdMenuChoice(2)", 3120, 1440, 2235, 375},
    {"cmdMenuChoice(3)", 3120, 2040, 2235, 375},
    {"imgQNRLogo", 3240, 2640, 1890, 2730},
    {"lblDataDisk", 120, 4680, 2775, 735},
    {"Image1", 3240, 2640, 1890, 2730},
    {"Image3", 3240, 2640, 1890, 2730},
    {"cmdNonDeviant", 120, 5160, 2235, 375},
    {"cmdSoundDemo", 2520, 5160, 2235, 375},
};

// Searches the table one entry at a time. It is constexpr, so a name known at compile time can be
// resolved during compilation. A name that is not listed returns kLayout[0], the window's client
// area.
constexpr const NamedPlace& PlaceOf(std::string_view name) {
  for (const auto& p : kLayout)
    if (p.name == name) return p;
  return kLayout[0];
}

// Converts the named place to pixels through TwipRect, rounding each value as (twips + 7) / 15.
// For example, lbNameDisplay at 120, 270 with size 2535 × 3960 becomes 8, 18 with size 169 × 264.
QRect Rect(std::string_view name) {
  const NamedPlace& p = PlaceOf(name);
  return TwipRect(p.left, p.top, p.width, p.height);
}

// The height the frame-centring formula was made for counts the title and menu bars and the
// borders of the window, not only its client area.
constexpr int kNonClientHeightTwips = 690;

// Indexed by each choice's value, as kHelp is: entry i belongs to cmdMenuChoice(i). Both arrays
// must therefore follow the order of Choice.
const char* const kCaptions[] = {"Edit Current Client", "Add New Client", "Supervisor Options",
                                 "Exit Application"};
// Shown on the help line while the matching button has the focus. For New Client,
// MenuChoiceFocused puts kFullHelp in its place when the disk has no room left.
const char* const kHelp[] = {
    "Edit client's information.",
    "Enter a new client. Test client on computer or enter data from answer sheet.",
    "Print client report, verify data entry or delete client names.",
    "Quit the program.",
};
// Shown when the client list takes the focus while the workplace holds at least one client.
const char* const kListHelp = "Use up or down arrow keys or mouse to select client.";
const char* const kFullHelp =
    "The data disk is full. Enter to start a new data disk for the next client.";

// Start-up stops without a box of its own: the person answered a box that ends the program.
struct StartupDeclined {};

// The missing-disk box's text; `path` is the file looked for, on a line of its own.
QString DataDiskNotFoundText(const Installation& install, const QString& path) {
  // When FilePath is not an old-platform path, the box asks for the disk and appends `path`.
  // RunStartupStep has already started `path` with a newline, or left it empty. Otherwise the text
  // comes from OldPlatformFilePathText, built from the installation's FilePath, data file and ini
  // file, and `path` is not shown.
  const QString head = QStringLiteral("Data disk not found!\n\n");
  if (!IsOldPlatformPath(install.FilePath))
    return head + QStringLiteral("Insert data disk in drive A to continue.") + path;
  return head + QString::fromStdString(OldPlatformFilePathText(
                    install.FilePath, install.DataFileName, install.IniFile));
}

// An Options choice whose setting VLT.ini did not take: it still holds until the program ends.
void SettingNotSaved(const Services& services, QWidget* parent, const std::string& whyNot) {
  // Only a warning. NumLockClick and PrintDOSClick set their check marks before calling this, so
  // nothing is undone here.
  services.MessageBox(
      parent, ApplicationTitle(),
      QStringLiteral("The setting could not be saved: VLT.ini could not be written.\n\n%1"
                     "\n\nThe new setting holds until the program ends.")
          .arg(QString::fromStdString(whyNot)),
      Icon::Warning);
}

}  // namespace

// Sets the program-wide 9-point font. Qt tries the families in the listed order and falls back to
// the next when one is not installed.
void ApplyApplicationFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                    QStringLiteral("Sans Serif")});
  font.setPointSize(9);
  QApplication::setFont(font);
}

// Places every control at its kLayout place. The client list, the data-disk label and the visible
// logo stay empty until Load's steps and Activate fill them.
MainMenuForm::MainMenuForm(const Services& services, Workplace& workplace,
                           MainMenuCommands& commands, QWidget* parent)
    : Form(services, parent, QStringLiteral("frmMainMenu"), QStringLiteral("Veltrane"), 8985, 6090),
      workplace_(workplace),
      commands_(commands) {
  // No maximise button is given, which matches the fixed size set below.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  SetCenterOnLoad(true);

  menuBar = new QMenuBar(this);
  menuBar->setObjectName(QStringLiteral("menuBar"));
  menuBar->setAccessibleName(QStringLiteral("Main Menu menu bar"));
  // The menu bar keeps the desktop's colours, not the window's blue.
  {
    const QPalette desktop = QApplication::palette(menuBar);
    QPalette p = menuBar->palette();
    for (auto role : {QPalette::Window, QPalette::WindowText, QPalette::Button,
                      QPalette::ButtonText, QPalette::Highlight, QPalette::HighlightedText})
      p.setColor(role, desktop.color(role));
    menuBar->setPalette(p);
    // With auto-fill the bar paints its own Window colour instead of letting the blue form show
    // through.
    menuBar->setAutoFillBackground(true);
  }
  // Exit! is a top-level action, not a menu, so choosing it acts at once. It goes through
  // ClickMenuChoice, so the menu item and the Exit button run the same action.
  exitAction = menuBar->addAction(QStringLiteral("E&xit!"));
  exitAction->setObjectName(QStringLiteral("mnuExit"));
  optionsMenu = menuBar->addMenu(QStringLiteral("&Options"));
  optionsMenu->setObjectName(QStringLiteral("mnuAudio"));
  KeepOpenThroughLateAlt(optionsMenu);
  numLockAction = optionsMenu->addAction(QStringLiteral("&Num Lock Always On"));
  numLockAction->setObjectName(QStringLiteral("mnuOptionsNumLock"));
  numLockAction->setCheckable(true);
  printToPortAction = optionsMenu->addAction(QStringLiteral("&Print to DOS port"));
  printToPortAction->setObjectName(QStringLiteral("mnuOptionsPrintDOS"));
  printToPortAction->setCheckable(true);
  optionsMenu->addSeparator();
  chooseDataDiskAction = optionsMenu->addAction(QStringLiteral("&Choose Data Disk\u2026"));
  chooseDataDiskAction->setObjectName(QStringLiteral("mnuOptionsChooseDataDisk"));
  newDataDiskAction = optionsMenu->addAction(QStringLiteral("New &Data Disk\u2026"));
  newDataDiskAction->setObjectName(QStringLiteral("mnuOptionsNewDataDisk"));
  bringInstallationAction = optionsMenu->addAction(QStringLiteral("&Bring an Installation\u2026"));
  bringInstallationAction->setObjectName(QStringLiteral("mnuOptionsBringInstallation"));
  aboutAction = menuBar->addAction(QStringLiteral("&About..."));
  aboutAction->setObjectName(QStringLiteral("mnuHelpAbout"));
  connect(exitAction, &QAction::triggered, this, [this] { ClickMenuChoice(Choice::Exit); });
  connect(numLockAction, &QAction::triggered, this, [this] { NumLockClick(); });
  connect(printToPortAction, &QAction::triggered, this, [this] { PrintDOSClick(); });
  connect(chooseDataDiskAction, &QAction::triggered, this, [this] { ChooseDataDiskClick(); });
  connect(newDataDiskAction, &QAction::triggered, this, [this] { NewDataDiskClick(true); });
  connect(bringInstallationAction, &QAction::triggered, this, [this] { BringInstallationClick(); });
  // The distributor code is read at the time of the click, so About follows a later switch of
  // installation.
  connect(aboutAction, &QAction::triggered, this,
          [this] { ShowAbout(Platform(), this, workplace_.Install().DistributorCode); });

  // The twip size describes only the client area below the menu bar. The window is made taller by
  // the bar's own height, and the client widgets start below the bar. For example, 8985 × 6090
  // twips become 599 × 406 pixels plus the bar.
  const QRect client = Rect("frmMainMenu");
  const int menuHeight = menuBar->sizeHint().height();
  menuBar->setGeometry(0, 0, client.width(), menuHeight);
  setFixedSize(client.width(), menuHeight + client.height());
  clientArea_ = new QWidget(this);
  clientArea_->setObjectName(QStringLiteral("clientArea"));
  clientArea_->setGeometry(0, menuHeight, client.width(), client.height());

  menuPanel = new QWidget(clientArea_);
  menuPanel->setObjectName(QStringLiteral("frMainMenu"));
  // Placed at 0, 0 here; FormActivate moves it with CenterFrame each time the menu is activated.
  menuPanel->setGeometry(Rect("frMainMenu"));
  SetBackground(menuPanel, kBlue);

  clientListFrame = new QGroupBox(QStringLiteral("Client List"), menuPanel);
  clientListFrame->setObjectName(QStringLiteral("fraClient"));
  clientListFrame->setGeometry(Rect("fraClient"));
  // Starts unlit. ClientListFocusIn lights the frame only when the list takes the focus while
  // holding clients.
  SetFrameHighlight(clientListFrame, false);

  clientList = new QListWidget(clientListFrame);
  clientList->setObjectName(QStringLiteral("lbNameDisplay"));
  clientList->setGeometry(Rect("lbNameDisplay"));
  clientList->setSelectionMode(QAbstractItemView::SingleSelection);
  clientList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  clientList->setUniformItemSizes(true);
  clientList->setTextElideMode(Qt::ElideNone);  // a long line is cut at the edge, no "..."
  {
    QFont listFont = clientList->font();
    listFont.setPointSize(12);
    listFont.setBold(false);
    clientList->setFont(listFont);
  }
  QPalette listPalette = clientList->palette();
  listPalette.setColor(QPalette::Base, kWhite);
  listPalette.setColor(QPalette::Text, kBlack);
  clientList->setPalette(listPalette);
  // Takes the frame's title, so assistive tools name the list "Client List".
  clientList->setAccessibleName(clientListFrame->title());
  // Gives focus changes and arrow keys on the list to eventFilter before the list handles them.
  clientList->installEventFilter(this);
  // Each change of selection passes the line's slot number to the workplace through
  // ClientSelected.
  connect(clientList, &QListWidget::itemSelectionChanged, this, [this] { ClientSelected(); });

  // Pairs each button with its action. The loop below takes each button's caption, help and place
  // from the tables by its index.
  const std::pair<Choice, std::function<void()>> choices[] = {
      {Choice::EditClient, [this] { EditCurrentClient(); }},
      {Choice::NewClient, [this] { AddNewClient(); }},
      {Choice::SupervisorOptions, [this] { OpenSupervisorOptions(); }},
      {Choice::Exit, [this] { EndProgram(); }},
  };
  for (const auto& [choice, action] : choices) {
    const int i = ChoiceIndex(choice);
    // Builds the exact name "cmdMenuChoice(i)". A kLayout entry spelled any other way would place
    // the button at kLayout[0]'s place instead.
    const NamedPlace& p = PlaceOf("cmdMenuChoice(" + std::to_string(i) + ")");
    AddMenuChoice(choice, QString::fromLatin1(kCaptions[i]), p.left, p.top, action,
                  QString::fromLatin1(kHelp[i]), menuPanel, p.width, p.height);
  }
  // Edit Client stays off until UpdateEditChoice finds a selected line that has text.
  MenuChoiceButton(Choice::EditClient)->setEnabled(false);
  // Tab order runs down the buttons from top to bottom and then to the list.
  setTabOrder(MenuChoiceButton(Choice::EditClient), MenuChoiceButton(Choice::NewClient));
  setTabOrder(MenuChoiceButton(Choice::NewClient), MenuChoiceButton(Choice::SupervisorOptions));
  setTabOrder(MenuChoiceButton(Choice::SupervisorOptions), MenuChoiceButton(Choice::Exit));
  setTabOrder(MenuChoiceButton(Choice::Exit), clientList);
  // The lowest enabled tab index starts with the focus.
  MenuChoiceButton(Choice::NewClient)->setFocus();

  makerLogo = new QLabel(menuPanel);
  makerLogo->setObjectName(QStringLiteral("Image1"));
  makerLogo->setGeometry(Rect("Image1"));
  // Both logos are rendered once, at their layout size, and stay hidden. The visible imgQNRLogo
  // label copies one of the two pixmaps in Load's step 10 and again after an installation switch.
  makerLogo->setPixmap(MakerLogo(makerLogo->size()));
  makerLogo->hide();
  distributorLogo = new QLabel(menuPanel);
  distributorLogo->setObjectName(QStringLiteral("Image3"));
  distributorLogo->setGeometry(Rect("Image3"));
  distributorLogo->setPixmap(DistributorLogo(distributorLogo->size()));
  distributorLogo->hide();
  logo = new QLabel(menuPanel);
  logo->setObjectName(QStringLiteral("imgQNRLogo"));
  logo->setGeometry(Rect("imgQNRLogo"));
  for (QWidget* w : {makerLogo, distributorLogo, logo}) HideFromAccessibility(w);

  // Filled by ShowDataDisk on each activation.
  dataDiskLabel = new QLabel(menuPanel);
  dataDiskLabel->setObjectName(QStringLiteral("lblDataDisk"));
  dataDiskLabel->setGeometry(Rect("lblDataDisk"));
  dataDiskLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  dataDiskLabel->setAccessibleName(QStringLiteral("Data disk in use"));
  SetTextColour(dataDiskLabel, kWhite);

  // The help line that SetHelp, ClientListFocusIn and MenuChoiceFocused write into.
  AddMsgPanel();

  // Created hidden. A click adds the sample client through NonDeviantClick.
  sampleClientButton = new QPushButton(QStringLiteral("+ Non-Deviant Test"), clientArea_);
  sampleClientButton->setObjectName(QStringLiteral("cmdNonDeviant"));
  sampleClientButton->setGeometry(Rect("cmdNonDeviant"));
  sampleClientButton->setAutoDefault(false);
  sampleClientButton->hide();
  connect(sampleClientButton, &QPushButton::clicked, this, [this] { NonDeviantClick(); });
  soundDemoButton = new QPushButton(QStringLiteral("Sound Demo"), clientArea_);
  soundDemoButton->setObjectName(QStringLiteral("cmdSoundDemo"));
  soundDemoButton->setGeometry(Rect("cmdSoundDemo"));
  soundDemoButton->setAutoDefault(false);
  soundDemoButton->hide();

  // Every second NumLockTick turns Num Lock on again while the option is on. Turning the option
  // off does not switch Num Lock off.
  numLockTimer = new QTimer(this);
  numLockTimer->setObjectName(QStringLiteral("timNumLock"));
  numLockTimer->setInterval(1000);
  connect(numLockTimer, &QTimer::timeout, this, [this] { NumLockTick(); });
  numLockTimer->start();
}

MainMenuForm::~MainMenuForm() = default;

// Runs one start-up step until it succeeds or the program ends. On success the platform's
// startupObserver, if set, hears the step number. StartupDeclined ends the program without a box.
// Any other caught exception becomes the text "Error n:message", shown in a box. Only a
// client-file error can pick the missing-disk or write-protected box. Those two boxes offer OK,
// which repeats the step, or Cancel, which ends the program. The generic box only informs, and
// then the program ends. Returns false once EndProgram has run.
bool MainMenuForm::RunStartupStep(int step, const std::function<void()>& action) {
  for (;;) {
    QString text;
    QString path;  // follows the missing-disk box's text on a line of its own
    // Only ClientFileError changes this. bad_alloc, out_of_range and other exceptions always get
    // the generic box, so they end start-up after one OK.
    StartupErrorBox box = StartupErrorBox::Generic;
    try {
      action();
      if (Platform().startupObserver) Platform().startupObserver(step, this);
      return true;
    } catch (const StartupDeclined&) {
      EndProgram();
      return false;
    } catch (const ClientFileError& e) {
      box = ClassifyStartupError(e);
      // The leading newline puts the file on a line of its own. An error without a file leaves
      // `path` empty.
      if (!e.file.empty()) path = QLatin1Char('\n') + QString::fromStdString(e.file.string());
      text = QStringLiteral("Error %1:%2").arg(e.errorNumber).arg(QString::fromStdString(e.what()));
    } catch (const std::bad_alloc&) {
      text = QStringLiteral("Error 7:Out of memory");
    } catch (const std::out_of_range& e) {
      text = QStringLiteral("Error 9:%1").arg(QString::fromStdString(e.what()));
    } catch (const std::exception& e) {
      text = QStringLiteral("Error 5:%1").arg(QString::fromStdString(e.what()));
    }
    // While the splash is up, boxes are shown over the splash rather than over the hidden menu.
    QWidget* over = BoxParent();
    // Cancel is the starting value, so the generic case, which sets no answer, falls through to
    // ending the program.
    Answer answer = Answer::Cancel;
    switch (box) {
      case StartupErrorBox::DataDiskNotFound:
        answer = Platform().MessageBox(over, QStringLiteral("Data Disk Error"),
                                       DataDiskNotFoundText(workplace_.Install(), path),
                                       Icon::Critical, Buttons::OkCancel);
        break;
      case StartupErrorBox::WriteProtected:
        answer = Platform().MessageBox(
            over, QStringLiteral("Data Disk Error"),
            QStringLiteral("Data disk write protected!\n\nSet the data disk to "
                           "writable and replace in drive."),
            Icon::Critical, Buttons::OkCancel);
        break;
      case StartupErrorBox::Generic:
        Platform().MessageBox(over, QString(), text, Icon::None, Buttons::Ok);
        break;
    }
    // Each repeat starts the step from the top, with fresh text, path and box.
    if (box != StartupErrorBox::Generic && answer == Answer::Ok) continue;  // repeat the step
    EndProgram();
    return false;
  }
}

// Returns true when every step ran. Steps are joined with &&, so each runs only after the one
// before it succeeded, and the first failure skips the rest.
bool MainMenuForm::Load(const std::filesystem::path& appFolder) {
  // Steps 2-8: nothing here can fail in a way that stops the program. A path of the wrong kind
  // is found before the write below and reported by the error handler with the client file.
  const std::optional<ClientFileError> wrongPath = workplace_.BeginStartup(appFolder);
  // BeginStartup cannot stop the program, so step 8 is reported to the observer directly rather
  // than through RunStartupStep.
  if (Platform().startupObserver) Platform().startupObserver(8, this);

  // Steps 10-18 go through the start-up error handler. The demographic labels and the section
  // table are constants, so no step fills them (15 and 19 are gone).
  ClientFileDamage damage;
  const bool ok =
      RunStartupStep(10,
                     [this] {
                       // Distributor code 'b' takes the maker's logo; any other code takes the
                       // distributor's.
                       logo->setPixmap(IsMakerBranding(workplace_.Install().DistributorCode)
                                           ? makerLogo->pixmap()
                                           : distributorLogo->pixmap());
                     }) &&
      RunStartupStep(11,
                     [this] {
                       // The splash has no parent. WA_DeleteOnClose lets a closed splash delete
                       // itself, which is why splash_ is tested before each later use.
                       splash_ = new AboutForm(Platform(), nullptr);
                       splash_->setAttribute(Qt::WA_DeleteOnClose);
                       splash_->SetSplash(true);
                       splash_->Load(workplace_.Install().DistributorCode);
                     }) &&
      [this] {
        // Not a start-up step, so it reports nothing to the observer and can throw nothing into
        // the handler. WaitForMoreEvents blocks until an event arrives, so the loop waits without
        // spinning until the fade ends or the splash is gone.
        while (splash_ && !splash_->FadeDone())
          QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return true;
      }() &&
      RunStartupStep(12,
                     [this, &wrongPath, &appFolder, &damage] {
                       // The wrong-path error found earlier is thrown here, inside the handler, so
                       // its box appears over the splash.
                       if (wrongPath) throw *wrongPath;
                       // OK on the missing-disk box reads a corrected FilePath.
                       const auto allowed = [this](const std::filesystem::path& f) {
                         return NewDataDiskAllowed(f);
                       };
                       // A false result ends the program without a further box, through
                       // StartupDeclined. Any damage found while opening is collected in `damage`
                       // and reported once the menu is up.
                       if (!workplace_.OpenClientFile(appFolder, allowed, &damage))
                         throw StartupDeclined();
                     }) &&
      RunStartupStep(13,
                     [this] {
                       // The splash may already have closed and deleted itself.
                       if (!splash_) return;
                       splash_->Unload();
                       // Gone now, not at a later deferred delete: a closed splash
                       // left as a hidden window stays in the accessibility tree.
                       delete splash_.data();
                     }) &&
      RunStartupStep(14, [this] { show(); }) && RunStartupStep(16, [this] { Activate(); }) &&
      RunStartupStep(17, [this] { ApplySettings(); }) &&
      RunStartupStep(18, [this] { unloadOthersOnActivate_ = true; });
  // Said over the client list it speaks of, once the menu is up.
  if (ok && !ended_)
    TellOfClientFileDamage(Platform(), this, damage, workplace_.Install().DataFileName);
  if (ok && !ended_) WarnOfOldPlatformSndPath();
  if (ok && !ended_) OfferTestInProgress();
  return ok;
}

// Asks whether to start a new data disk in a folder that has no client file. A Yes is remembered
// for that folder, so when the step repeats after OK on a later box, the same folder is not asked
// about again. A No returns false and remembers nothing.
bool MainMenuForm::NewDataDiskAllowed(const std::filesystem::path& folder) {
  if (newDiskAccepted_ == folder) return true;  // OK on a later box asks no second time
  const Answer answer = Platform().MessageBox(BoxParent(), QStringLiteral("Data Disk Error"),
                                              QString::fromStdString(NoClientFileText(folder)),
                                              Icon::Question, Buttons::YesNo);
  if (answer != Answer::Yes) return false;
  newDiskAccepted_ = folder;
  return true;
}

void MainMenuForm::WarnOfOldPlatformSndPath() {
  const Installation& install = workplace_.Install();
  std::error_code ec;
  // Warns only when SndPath is an old-platform path and SoundRoot is not an existing folder. The
  // error_code overload makes a failed check count as "not a folder" rather than throwing.
  if (!IsOldPlatformPath(install.SndPath) || std::filesystem::is_directory(install.SoundRoot, ec))
    return;
  Platform().MessageBox(this, ApplicationTitle(),
                        QString::fromStdString(OldPlatformSndPathText(
                            install.SndPath, install.SoundRoot, install.IniFile)),
                        Icon::Warning, Buttons::Ok);
}

QWidget* MainMenuForm::BoxParent() {
  return splash_ ? static_cast<QWidget*>(splash_.data()) : this;
}

// MenuChoicesOff clears every highlight before FormActivate, and RelightFocusedChoice lights the
// focused button again afterwards. FormActivate also clears the highlights itself, because it may
// be called on its own.
void MainMenuForm::Activate() {
  MenuChoicesOff();
  FormActivate();
  RelightFocusedChoice();
}

void MainMenuForm::FormActivate() {
  // The centring height includes the title and menu bars. For example, a 406-pixel client area
  // plus Twips(690) = 46 gives 452.
  CenterFrame(menuPanel, clientArea_->height() + Twips(kNonClientHeightTwips));
  MenuChoicesOff();
  UpdateEditChoice();
  FillClientList();
  // Edit Client is switched off after every activation, whatever UpdateEditChoice found above. It
  // comes back only once the list has the focus or a key selects a line.
  MenuChoiceButton(Choice::EditClient)->setEnabled(false);
  ShowDataDisk();
  // Off during start-up and during Edit Current Client, so the dialogs of a running flow are not
  // closed under it.
  if (unloadOthersOnActivate_) UnloadOtherForms();
}

// An empty list of lines keeps the old contents; TakeDataDisk and SwitchInstallation clear the
// list themselves for that reason. Signals are blocked, so clearing and refilling do not reach
// ClientSelected or change the workplace's selection.
void MainMenuForm::FillClientList() {
  const std::vector<std::string> lines = workplace_.ClientListLines();
  if (lines.empty()) return;
  const QSignalBlocker block(clientList);
  clientList->clear();
  for (const std::string& line : lines) AddListLine(clientList, QString::fromStdString(line));
}

void MainMenuForm::UpdateEditChoice() {
  const auto selected = clientList->selectedItems();
  // A selected blank line keeps Edit Client off, just as having no selection does.
  const bool hasText = !selected.isEmpty() && !selected.front()->text().isEmpty();
  MenuChoiceButton(Choice::EditClient)->setEnabled(hasText);
}

void MainMenuForm::ClientSelected() {
  const auto selected = clientList->selectedItems();
  if (selected.isEmpty()) return;
  bool ok = false;
  // The slot is the number before the first '-'; for example, a line "12-x" selects slot 12. When
  // that part is not a number, nothing is selected in the workplace.
  const int slot = selected.front()->text().section(QLatin1Char('-'), 0, 0).toInt(&ok);
  if (ok) workplace_.SelectClient(slot);
}

void MainMenuForm::ClientListFocusIn() {
  // With no clients, the focus moves on to New Client, so the empty list never keeps the focus.
  if (workplace_.ClientCount() < 1) {
    MenuChoiceButton(Choice::NewClient)->setFocus(Qt::TabFocusReason);
  } else {
    SetFrameHighlight(clientListFrame, true);
    SetHelp(QString::fromLatin1(kListHelp));
  }
  UpdateEditChoice();
}

void MainMenuForm::ClientListFocusOut() {
  SetFrameHighlight(clientListFrame, false);
  SetHelp(QString());
}

// Returns false in every case except the first arrow key, so the list still handles focus changes
// and keys itself.
bool MainMenuForm::eventFilter(QObject* watched, QEvent* e) {
  if (watched == clientList) {
    switch (e->type()) {
      case QEvent::FocusIn:
        ClientListFocusIn();
        break;
      case QEvent::FocusOut:
        ClientListFocusOut();
        break;
      case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        // With nothing selected yet the first arrow key selects the first line.
        if ((k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) &&
            clientList->selectedItems().isEmpty() && clientList->count() > 0) {
          // The line may already be the list's current one: it is said all the same.
          FocusItem(clientList, clientList->model()->index(0, 0));
          // In single selection this selects row 0. Returning true swallows the arrow, so the list
          // does not move on to row 1.
          clientList->setCurrentRow(0);
          return true;
        }
        if (!k->text().isEmpty()) UpdateEditChoice();
        break;
      }
      default:
        break;
    }
    return false;
  }
  return Form::eventFilter(watched, e);
}

// Hides the panel while a flow runs. Afterwards the focus returns to the widget that had it, if
// that widget still exists, is enabled and is visible. Otherwise it goes to the first enabled
// button of New Client, Supervisor Options and Exit; Edit Client is not among the fallbacks.
void MainMenuForm::RunWithMenuHidden(const std::function<void()>& action) {
  QPointer<QWidget> focused = focusWidget();
  menuPanel->hide();
  action();
  menuPanel->show();
  if (focused && focused->isEnabled() && focused->isVisible()) {
    focused->setFocus(Qt::OtherFocusReason);
  } else {
    for (const Choice choice : {Choice::NewClient, Choice::SupervisorOptions, Choice::Exit})
      if (MenuChoiceButton(choice)->isEnabled()) {
        MenuChoiceButton(choice)->setFocus(Qt::OtherFocusReason);
        break;
      }
  }
  // A window manager may leave the keyboard with no window once a chain of dialogs has closed;
  // the keyboard-only program takes it back.
  if (!ended_ && isVisible()) activateWindow();
}

void MainMenuForm::OfferTestInProgress(bool codeJustGiven) {
  RunWithMenuHidden([this, codeJustGiven] {
    // Activate runs only when a resumed client was saved, so the list shows that client.
    if (commands_.OfferTestInProgress(this, codeJustGiven) == Outcome::Completed) Activate();
  });
}

void MainMenuForm::EditCurrentClient() {
  // Keeps an Activate during the flow from closing the flow's own windows. The flag is set again
  // once the command returns.
  unloadOthersOnActivate_ = false;
  RunWithMenuHidden([this] {
    commands_.EditCurrentClient(this);
    unloadOthersOnActivate_ = true;
  });
  OfferTestInProgress();
}

void MainMenuForm::AddNewClient() {
  // A full table takes no new client: the person is told what to do instead.
  if (workplace_.RoomLeft() == 0) {
    DataDiskFull();
    return;
  }
  RunWithMenuHidden([this] { commands_.AddNewClient(this); });
  OfferTestInProgress();
}

void MainMenuForm::OpenSupervisorOptions() {
  RunWithMenuHidden([this] { commands_.SupervisorOptions(this); });
  OfferTestInProgress();
}

void MainMenuForm::MenuChoiceFocused(int index) {
  // The disk-full hint replaces the usual New Client help when the disk has no room.
  if (index == ChoiceIndex(Choice::NewClient) && workplace_.RoomLeft() == 0)
    SetHelp(QString::fromLatin1(kFullHelp));
}

void MainMenuForm::UnloadOtherForms() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == this || !w->isVisible()) continue;
    // Only visible dialogs other than the menu itself are closed. Hidden dialogs and other kinds
    // of window are left as they are.
    if (qobject_cast<QDialog*>(w)) w->close();
  }
}

void MainMenuForm::EndProgram() {
  // A second call does nothing. This matters because closeEvent, the Exit choice and the start-up
  // handler can all reach this method.
  if (ended_) return;
  ended_ = true;
  numLockTimer->stop();
  if (splash_) splash_->CloseNow();
  unloadOthersOnActivate_ = true;
  UnloadOtherForms();
  hide();
  // quit(), not exit(): outside a running event loop exit() would end the next modal loop too.
  QCoreApplication::quit();
}

// The close is accepted and then everything else is ended; the event is never refused.
void MainMenuForm::closeEvent(QCloseEvent* e) {
  e->accept();
  EndProgram();
}

void MainMenuForm::BringProgramToFront() {
  // Before the menu is shown, the splash is the window brought forward.
  if (isVisible()) {
    BringToFront(this);
  } else if (splash_) {
    BringToFront(splash_);
  }
}

void MainMenuForm::NumLockClick() {
  // The in-memory option flips before the save. The check mark follows the new value even when
  // VLT.ini could not be written.
  numLockOn_ = !numLockOn_;
  std::string whyNot;
  const bool saved = workplace_.SetNumLock(numLockOn_, &whyNot);
  numLockAction->setChecked(numLockOn_);
  if (!saved) SettingNotSaved(Platform(), this, whyNot);
}

void MainMenuForm::PrintDOSClick() {
  // The new value is the opposite of the installation's current value. The check mark shows the
  // requested value whether or not the save worked.
  const bool printDOS = !workplace_.Install().PrintDOS;
  std::string whyNot;
  const bool saved = workplace_.SetPrintDOS(printDOS, &whyNot);
  printToPortAction->setChecked(printDOS);
  if (!saved) SettingNotSaved(Platform(), this, whyNot);
}

void MainMenuForm::NumLockTick() {
  if (numLockOn_) SetNumLockOn();
}

void MainMenuForm::NonDeviantClick() {
  if (commands_.AddSampleClient(this) == Outcome::Completed) Activate();
}

void MainMenuForm::ShowDataDisk() {
  const DataDiskFacts disk = workplace_.DataDisk();
  const QString name = DataDiskName(disk.appFolder, disk.folder);
  // For example, 37 clients on a disk that holds 100 reads "37 of 100 clients".
  const QString clients = QStringLiteral("%1 of %2 clients").arg(disk.clients).arg(disk.capacity);
  // A long path is cut in the middle, where it says least; the whole path is its description.
  const QString shown =
      dataDiskLabel->fontMetrics().elidedText(name, Qt::ElideMiddle, dataDiskLabel->width() - 2);
  // The two pixels taken off the width keep the elided name inside the label's edge.
  dataDiskLabel->setText(QStringLiteral("Data disk: ") + shown + QLatin1Char('\n') + clients);
  dataDiskLabel->setAccessibleDescription(QString::fromStdString(disk.folder.string()) +
                                          QStringLiteral(", ") + clients);
}

// Returns false after a box when the switch did not happen, leaving the menu as it was. On success
// it clears the list, reactivates the menu, reports damage and offers a test in progress.
bool MainMenuForm::TakeDataDisk(const DiskSwitch& done) {
  if (!done.switched()) {
    Platform().MessageBox(
        this, QStringLiteral("Data Disk"),
        QStringLiteral("The data disk was not changed.\n\n%1\n\nThe program goes on with the "
                       "data disk %2.")
            .arg(QString::fromStdString(done.whyNot),
                 QString::fromStdString(workplace_.DataDisk().folder.string())),
        Icon::Warning);
    return false;
  }
  // The list keeps old lines when the table is empty; the old disk's names must go.
  clientList->clear();
  Activate();
  TellOfClientFileDamage(Platform(), this, done.damage, workplace_.Install().DataFileName);
  // A test left unfinished on that disk is offered now, not when the menu next comes back; the
  // supervisor gave the code for the switch a moment ago.
  OfferTestInProgress(true);
  return true;
}

void MainMenuForm::ChooseDataDiskClick() {
  // The supervisor's code is asked before anything else. A cancelled window or no chosen folder
  // leaves the data disk unchanged.
  if (commands_.AskSecretCode(this) != Outcome::Completed) return;
  const DataDiskFacts disk = workplace_.DataDisk();
  ChooseDataDiskForm form(Platform(), this, ListDataDisks(disk.folder), disk.appFolder,
                          disk.folder);
  if (Platform().ShowModalOutcome(&form) != Outcome::Completed || !form.Chosen()) return;
  TakeDataDisk(workplace_.SwitchDataDisk(*form.Chosen()));
}

// `confirm` is false when called from DataDiskFull, whose box has already asked. The secret code
// is asked in both cases.
bool MainMenuForm::NewDataDiskClick(bool confirm) {
  const std::filesystem::path current = workplace_.DataDisk().folder;
  // The path is normalised first, so . and .. parts are resolved before the parent folder named in
  // the box is taken.
  const std::filesystem::path parent = current.lexically_normal().parent_path();
  if (confirm &&
      Platform().MessageBox(
          this, QStringLiteral("New Data Disk"),
          QStringLiteral("Start a new, empty data disk?\n\nA new folder named by today's date is "
                         "made in %1, and new clients go onto it. The data disk in use (%2) "
                         "stays as it is; Options \u2192 Choose Data Disk\u2026 goes back to it.")
              .arg(QString::fromStdString(parent.string()),
                   QString::fromStdString(current.string())),
          Icon::Question, Buttons::YesNo) != Answer::Yes)
    return false;
  if (commands_.AskSecretCode(this) != Outcome::Completed) return false;
  // The new folder is named by the platform's date for today, as the confirmation box says.
  const DiskSwitch made = workplace_.SwitchToNewDataDisk(Platform().today());
  // Only NotMade stops here. Any other result goes to TakeDataDisk, which still checks whether the
  // disk actually switched.
  if (made.result == DiskSwitch::Result::NotMade) {
    Platform().MessageBox(this, QStringLiteral("New Data Disk"),
                          QStringLiteral("No new data disk could be made.\n\n%1\n\nThe program "
                                         "goes on with the data disk %2.")
                              .arg(QString::fromLocal8Bit(made.whyNot.c_str()),
                                   QString::fromStdString(current.string())),
                          Icon::Warning);
    return false;
  }
  return TakeDataDisk(made);
}

void MainMenuForm::DataDiskFull() {
  const DataDiskFacts disk = workplace_.DataDisk();
  const QString folder = QString::fromStdString(disk.folder.string());
  const Answer answer = Platform().MessageBox(
      this, QStringLiteral("Data Disk Full"),
      QStringLiteral("The data disk is full: it holds %1 clients, as many as a data disk can "
                     "hold.\n\nData folder: %2\n\nStart a new data disk now? Yes makes a new, "
                     "empty data disk beside this one and enters the client there; the clients "
                     "on this one stay where they are.")
          .arg(disk.capacity)
          .arg(folder),
      Icon::Question, Buttons::YesNo);
  // No, or a new disk that was not made, leaves things as they are. After a Yes and a new disk,
  // the client is entered on that disk at once.
  if (answer != Answer::Yes || !NewDataDiskClick(false)) return;
  RunWithMenuHidden([this] { commands_.AddNewClient(this); });
  OfferTestInProgress();
}

void MainMenuForm::ApplySettings() {
  workplace_.ReadOptions();
  // The timer follows numLockOn_, so it switches on or off with the setting read from the options.
  numLockOn_ = workplace_.Install().NumLock;
  numLockAction->setChecked(numLockOn_);
  printToPortAction->setChecked(workplace_.Install().PrintDOS);
}

// On a ClientFileError it shows a box and returns false, redrawing nothing. On success the logo is
// chosen again, because the new installation may have another distributor code. The settings are
// reread, and the list is cleared because FillClientList keeps old lines when the new table is
// empty.
bool MainMenuForm::SwitchInstallation(const std::filesystem::path& appFolder) {
  ClientFileDamage damage;
  try {
    workplace_.SwitchInstallation(appFolder, &damage);
  } catch (const ClientFileError& e) {
    Platform().MessageBox(
        this, QStringLiteral("Bring an Installation"),
        QStringLiteral("The new installation's client file could not be loaded.\n\n%1\n\nThe "
                       "program goes on with the installation in %2.")
            .arg(QString::fromStdString(e.what()),
                 QString::fromStdString(workplace_.Install().AppFolder.string())),
        Icon::Warning);
    return false;
  }
  logo->setPixmap(IsMakerBranding(workplace_.Install().DistributorCode)
                      ? makerLogo->pixmap()
                      : distributorLogo->pixmap());
  ApplySettings();
  clientList->clear();
  Activate();
  TellOfClientFileDamage(Platform(), this, damage, workplace_.Install().DataFileName);
  return true;
}

void MainMenuForm::BringInstallationClick() {
  const QString title = QStringLiteral("Bring an Installation");
  // The code, the old folder and the new folder are each required. Cancelling any of them brings
  // nothing.
  if (commands_.AskSecretCode(this) != Outcome::Completed) return;
  const QString old = Platform().ChooseFolder(
      this, QStringLiteral("Bring an Installation: the Old Installation Folder"), QDir::homePath());
  if (old.isEmpty()) return;
  ImportOptions import;
  import.oldFolder = old.toStdString();
  // Each pass lists the disks chosen so far. A cancelled folder picker adds nothing and asks
  // again, and No goes on to the target folder.
  for (;;) {
    QString chosen;
    for (const auto& disk : import.dataDisks)
      chosen += QStringLiteral("\n    ") + QString::fromStdString(disk.string());
    if (chosen.isEmpty())
      chosen = QStringLiteral(
          "\n    none yet: the data disk that FilePath names inside the old "
          "installation folder is brought");
    const Answer more = Platform().MessageBox(
        this, title,
        QStringLiteral("Data disks to bring:%1\n\nAdd a data disk folder? Yes picks one; No "
                       "goes on to the new installation's folder.")
            .arg(chosen),
        Icon::Question, Buttons::YesNo);
    if (more != Answer::Yes) break;
    const QString disk =
        Platform().ChooseFolder(this, QStringLiteral("Bring an Installation: a Data Disk"), old);
    if (!disk.isEmpty()) import.dataDisks.push_back(disk.toStdString());
  }
  // The picker starts in the folder above the current installation.
  const QString target = Platform().ChooseFolder(
      this, QStringLiteral("Bring an Installation: the New Installation Folder (empty or new)"),
      QString::fromStdString(workplace_.Install().AppFolder.parent_path().string()));
  if (target.isEmpty()) return;
  import.appFolder = target.toStdString();
  WaitCursorOn();
  const ImportOutcome outcome = ImportInstallation(import);
  WaitCursorOff();
  const QString report = QString::fromStdString(outcome.report);
  // When nothing was brought, the program stays on its installation and only the report is shown.
  if (!outcome.brought) {
    Platform().MessageBox(
        this, title,
        report + QStringLiteral("\nNothing was brought. The program goes on "
                                "with the installation in %1.")
                     .arg(QString::fromStdString(workplace_.Install().AppFolder.string())),
        Icon::Warning);
    return;
  }
  Platform().MessageBox(this, title,
                        report + QStringLiteral("\nThe program now works on the new installation. "
                                                "To start it there next time:\n    veltrane "
                                                "--app-folder \"%1\"")
                                     .arg(target),
                        Icon::Information);
  // SwitchInstallation shows its own box when it fails, so its result needs no further handling
  // here.
  SwitchInstallation(import.appFolder);
}

}  // namespace vlt::ui

// veltrane-report: scores clients and writes their reports without a display.
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "clients/ClientFile.h"
#include "clients/ClientFileCheck.h"
#include "scoring/ScoreAndReport.h"
#include "shell/FoundFile.h"
#include "shell/InstallationFolder.h"
#include "shell/SecretCode.h"
#include "shell/Settings.h"
#include "shell/StartupError.h"
#include "shell/Trim.h"
#include "testing/QuestionStore.h"

namespace fs = std::filesystem;

namespace {

// Status 1 for any failure at run time and 2 for bad use, when the usage text goes to standard
// error.
constexpr int kExitError = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "Usage:\n"
    "  veltrane-report --app-folder DIR --client N [--summary]\n"
    "      Write DIR/REPORT.PRN for client N of the installation's client data file,\n"
    "      with the one-page summary appended when --summary is given.\n"
    "  veltrane-report --app-folder DIR --scores\n"
    "      Print every client's scale results as CSV on standard output:\n"
    "      client,scale,raw_score,percentile,omitted,point_items,risk_range,status\n"
    "      status is \"not scored\" where the report shows the scale as not scored (more\n"
    "      than 4 of its items omitted), else \"invalid test\" when the truthfulness\n"
    "      percentile is 95 or more, else \"scored\".\n"
    "  veltrane-report --app-folder DIR --questions LANGUAGE\n"
    "      Print the question table LANGUAGE (English or Spanish) of the installation's\n"
    "      question database (SQLite or Access) as the program reads it: tab-separated\n"
    "      UTF-8, a header line, one line per item in ID order; \\t, \\n, \\r and \\\\\n"
    "      stand for tab, line feed, carriage return and backslash, \\N for Null.\n"
    "  veltrane-report --app-folder DIR --set-secret-code\n"
    "      Read the supervisor's secret code (one letter) from standard input and store\n"
    "      its salted hash in DIR/VLT.ini.\n"
    "  veltrane-report --version\n"
    "  veltrane-report --help\n"
    "Without --app-folder DIR, the installation veltrane runs on: the per-user folder\n"
    "$XDG_DATA_HOME/veltrane of an installed program (made by its first start), or the\n"
    "programs' own folder in a build tree.\n";

// A failure to report as one line on standard error, exit status 1.
struct Failure {
  // Thrown with the finished sentence; main prints it after "veltrane-report: ".
  std::string message;
};

// An empty appFolder means --app-folder was not given. Parse accepts only command lines where
// exactly one of client, scores, setSecretCode or questions is set.
struct Options {
  fs::path appFolder;
  std::optional<long> client;
  bool summary = false;
  bool scores = false;
  bool setSecretCode = false;
  std::optional<std::string> questions;
  bool help = false;
  bool version = false;
};

// Parses the command line; nothing for bad use.
std::optional<Options> Parse(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--app-folder") {
      // A repeated --app-folder, a missing value or an empty value is bad use.
      if (!o.appFolder.empty() || i + 1 >= args.size() || args[i + 1].empty()) return std::nullopt;
      o.appFolder = args[++i];
    } else if (a == "--client") {
      if (o.client || i + 1 >= args.size()) return std::nullopt;
      const std::string& n = args[++i];
      // Only 1 to 9 decimal digits are taken, so stol cannot overflow: the largest is 999999999.
      // "0" passes here and is refused later by the range check.
      if (n.empty() || n.size() > 9 || n.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
      o.client = std::stol(n);
    } else if (a == "--summary") {
      o.summary = true;
    } else if (a == "--scores") {
      o.scores = true;
    } else if (a == "--questions") {
      // Any text, even empty, is taken as the language; the question store decides whether that
      // table exists.
      if (o.questions || i + 1 >= args.size()) return std::nullopt;
      o.questions = args[++i];
    } else if (a == "--set-secret-code") {
      o.setSecretCode = true;
    } else {
      return std::nullopt;
    }
  }
  // --help and --version must stand alone: "--help --version" has two arguments and is refused.
  if (o.help || o.version) return args.size() == 1 ? std::optional<Options>(o) : std::nullopt;
  const int modes =
      (o.client ? 1 : 0) + (o.scores ? 1 : 0) + (o.setSecretCode ? 1 : 0) + (o.questions ? 1 : 0);
  // For example "--scores --client 3" counts two modes and is refused, and --summary without
  // --client is refused too.
  if (modes != 1 || (o.summary && !o.client)) return std::nullopt;
  return o;
}

// The executable's own folder, as the desktop program finds its installation from it.
fs::path ExecutableFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : exe.parent_path();
}

// Without --app-folder: the folder the desktop program runs on, the per-user folder of an
// installed program (made by its first start) or this build tree's own folder.
void ChooseDefaultFolder(Options& o) {
  // A folder given on the command line is used as is.
  if (!o.appFolder.empty()) return;
  const fs::path exe = ExecutableFolder();
  // No packaged template beside the executable means a build tree, whose own folder is the
  // installation; its settings file is checked later by OpenInstallation.
  if (!vlt::PackagedTemplateFor(exe)) {
    o.appFolder = exe;
    return;
  }
  try {
    o.appFolder = vlt::PerUserFolder(std::getenv);
  } catch (const vlt::InstallationFolderError& e) {
    throw Failure{e.what()};
  }
  std::error_code ec;
  // The per-user folder is not created here; without its settings file the tool stops and asks for
  // a first start or --app-folder.
  if (!fs::exists(o.appFolder / vlt::kSettingsFileName, ec))
    throw Failure{"The installation folder " + o.appFolder.string() +
                  " does not exist yet: start veltrane once to make it, or give --app-folder "
                  "DIR."};
}

// When `appFolder` is the read-only template of the installed program: a sentence naming the
// user's own installation folder, to be told with a refused write; else "".
std::string TemplateNote(const fs::path& appFolder) {
  // The note is given only when appFolder is the same directory as the template; when the
  // comparison fails, fs::equivalent yields false and the note is empty.
  const std::optional<fs::path> templ = vlt::PackagedTemplateFor(ExecutableFolder());
  std::error_code ec;
  if (!templ || !fs::equivalent(*templ, appFolder, ec)) return {};
  try {
    // If the per-user folder cannot be worked out, the shorter note without it is used.
    const std::string perUser = vlt::PerUserFolder(std::getenv).string();
    return " " + appFolder.string() +
           " is the read-only template of the installed program; your own installation folder "
           "is " +
           perUser + " (give --app-folder " + perUser + ", or leave --app-folder out).";
  } catch (const vlt::InstallationFolderError&) {
    return " " + appFolder.string() + " is the read-only template of the installed program.";
  }
}

// REPORT.PRN goes into the installation folder: one that cannot take it is said before scoring.
void RequireWritableFolder(const fs::path& appFolder) {
  // access checks with the real user's rights; on refusal, errno supplies the reason in the
  // message.
  if (::access(appFolder.c_str(), W_OK) == 0) return;
  const std::string why = std::strerror(errno);
  throw Failure{"Cannot write REPORT.PRN in " + appFolder.string() + ": " + why + "." +
                TemplateNote(appFolder)};
}

// The settings file must be there: without it the folder is not an installation.
vlt::Installation OpenInstallation(const fs::path& appFolder) {
  // A problem with the path itself is reported before the settings file is looked for.
  if (const auto wrong = vlt::InstallationPathProblem(appFolder)) throw Failure{wrong->what()};
  std::error_code ec;
  const fs::path ini = appFolder / vlt::kSettingsFileName;
  if (!fs::is_regular_file(ini, ec))
    throw Failure{"The settings file " + ini.string() + " does not exist."};
  // Unreadable is reported apart from missing, with the system's reason.
  if (::access(ini.c_str(), R_OK) != 0)
    throw Failure{"Cannot read the settings file " + ini.string() + ": " + std::strerror(errno)};
  return vlt::ReadInstallation(appFolder);
}

// Loads the client table only reading: a read-only data disk will do, and nothing is created.
vlt::ClientTable OpenClients(const vlt::Installation& inst) {
  struct stat st {};
  // Only a missing file gets this sentence, naming the setting that points to it; other stat
  // failures are left for LoadClients to report.
  if (::stat(inst.DataFileName.c_str(), &st) != 0 && errno == ENOENT)
    throw Failure{"The client data file " + inst.DataFileName.string() + " (named by FilePath in " +
                  inst.IniFile.string() + ") does not exist."};
  vlt::ClientTable table;
  vlt::ClientFileDamage damage;
  try {
    // Loading read-only leaves the data disk untouched, and damage is collected rather than
    // thrown.
    vlt::LoadClients(table, inst.DataFileName, vlt::ClientFileAccess::ReadOnly, &damage);
  } catch (const vlt::ClientFileError& e) {
    throw Failure{e.what()};
  }
  // Said, not refused: the whole records still report, and the supervisor decides.
  if (const std::string note = vlt::DescribeClientFileDamage(damage, inst.DataFileName);
      !note.empty())
    std::fprintf(stderr, "veltrane-report: warning: %s\n", note.c_str());
  return table;
}

int WriteClientReport(const Options& o) {
  const vlt::Installation inst = OpenInstallation(o.appFolder);
  RequireWritableFolder(o.appFolder);
  const vlt::ClientTable clients = OpenClients(inst);
  // Clients are numbered from 1 to ClientCount; 0 or a number past the end is refused with the
  // file's count.
  if (*o.client < 1 || *o.client > clients.ClientCount)
    throw Failure{"Client " + std::to_string(*o.client) +
                  " does not exist: " + inst.DataFileName.string() + " holds " +
                  std::to_string(clients.ClientCount) + " client(s)."};
  // The writable check comes before the clients are loaded, so an unwritable folder fails before
  // any scoring.
  vlt::ScoreAndReport(inst, clients, static_cast<int>(*o.client), o.summary);
  return 0;
}

// What the report makes of a scale: the profile's "Scale not scored" mark, the invalid-test
// page, or a scored scale.
const char* ScaleStatus(const vlt::ScoringState& s, int scale) {
  // Not scored outranks invalid test, so a scale with too many omissions reads "not scored" even
  // on an invalid test.
  if (vlt::ScaleNotScored(s, scale)) return "not scored";
  if (vlt::TestInvalid(s)) return "invalid test";
  return "scored";
}

int PrintScores(const Options& o) {
  const vlt::Installation inst = OpenInstallation(o.appFolder);
  const vlt::ClientTable clients = OpenClients(inst);
  const vlt::ScoringTables tables =
      vlt::LoadScoringTables(vlt::FoundFile(inst.AppFolder / vlt::kScoringTablesFileName));
  // Everything is scored before anything is printed, so a failure prints no partial table.
  std::string csv = "client,scale,raw_score,percentile,omitted,point_items,risk_range,status\n";
  // Clients are indexed from 1, matching the client numbers of --client.
  for (int n = 1; n <= clients.ClientCount; ++n) {
    vlt::ScoringState s;
    try {
      // A scoring error is rethrown naming the client and the data file, so the whole run fails.
      s = vlt::ScoreClient(clients.Clients[n], static_cast<std::int16_t>(n), tables);
    } catch (const vlt::ReportError& e) {
      throw Failure{"Client " + std::to_string(n) + " of " + inst.DataFileName.string() + ": " +
                    e.what()};
    }
    for (int scale = 1; scale <= vlt::kScaleCount; ++scale) {
      csv += std::to_string(n) + "," + vlt::ScaleNames[scale] + "," +
             std::to_string(s.RawScore[scale]) + "," + std::to_string(s.Percentile[scale]) + "," +
             std::to_string(s.OmittedCount[scale]) + "," + std::to_string(s.PointItemCount[scale]) +
             "," + vlt::RiskRange(s.Percentile[scale]) + "," + ScaleStatus(s, scale) + "\n";
    }
  }
  std::fwrite(csv.data(), 1, csv.size(), stdout);
  // A failed flush, such as writing to a closed pipe, is a failure with status 1.
  if (std::fflush(stdout) != 0) throw Failure{"Cannot write to standard output."};
  return 0;
}

// A field as PostgreSQL's COPY text format writes it.
std::string CopyField(const std::optional<std::string>& value) {
  // Null becomes \N. The four characters below are escaped, so a value of a, tab, b prints as a,
  // backslash, t, b on one line.
  if (!value) return "\\N";
  std::string out;
  for (char c : *value) {
    switch (c) {
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        out += c;
    }
  }
  return out;
}

int PrintQuestions(const Options& o) {
  const vlt::Installation inst = OpenInstallation(o.appFolder);
  std::vector<vlt::QuestionRow> rows;
  try {
    // Store errors, such as an unknown language table, become the one-line failure.
    rows = vlt::QuestionStore(inst.DatabaseFileName).ReadTable(*o.questions);
  } catch (const vlt::QuestionStoreError& e) {
    throw Failure{e.what()};
  }
  std::string text;
  // The header joins the field names with tabs, with no leading tab.
  for (const char* field : vlt::kQuestionFieldNames)
    text += std::string(text.empty() ? "" : "\t") + field;
  text += "\n";
  for (const vlt::QuestionRow& r : rows) {
    // Column order follows the header: ID, question, question audio, then each answer and each
    // choice's audio.
    text +=
        std::to_string(r.ID) + "\t" + CopyField(r.TestQuestion) + "\t" + CopyField(r.QuestionAudio);
    for (const auto& a : r.Answers) text.append("\t").append(CopyField(a));
    for (const auto& a : r.ChoiceAudio) text.append("\t").append(CopyField(a));
    text += "\n";
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (std::fflush(stdout) != 0) throw Failure{"Cannot write to standard output."};
  return 0;
}

// One line from standard input, without echo when it is a terminal.
std::string ReadSecretLine() {
  const bool tty = ::isatty(STDIN_FILENO);
  termios saved{};
  // Echo is turned off only when the terminal settings could be read; the prompt goes to standard
  // error, so standard output stays clean.
  if (tty && ::tcgetattr(STDIN_FILENO, &saved) == 0) {
    termios quiet = saved;
    quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    std::fputs("Secret code (one letter): ", stderr);
  }
  std::string line;
  const bool got = static_cast<bool>(std::getline(std::cin, line));
  // Echo is restored before anything else, and a newline ends the prompt line, because the user's
  // Enter was not echoed.
  if (tty) {
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fputs("\n", stderr);
  }
  // A final line without a newline still counts; only end of input with nothing read is a failure.
  if (!got && line.empty()) throw Failure{"No secret code was given on standard input."};
  // Spaces, tabs and carriage returns are trimmed, so " b\r" gives "b".
  return std::string(vlt::Trimmed(line, " \t\r"));
}

int SetSecretCode(const Options& o) {
  const vlt::Installation inst = OpenInstallation(o.appFolder);
  const std::string letter = ReadSecretLine();
  // Only ASCII letters, upper or lower case, are accepted, and nothing is stored for any other
  // input.
  const bool oneLetter = letter.size() == 1 && ((letter[0] >= 'A' && letter[0] <= 'Z') ||
                                                (letter[0] >= 'a' && letter[0] <= 'z'));
  if (!oneLetter) throw Failure{"The secret code must be exactly one letter, A to Z."};
  std::string whyNot;
  // whyNot holds the reason; the template note is added when the folder is the installed program's
  // read-only template.
  if (!vlt::StoreSecretCode(inst.IniFile, letter, &whyNot)) {
    const std::string note = TemplateNote(o.appFolder);
    throw Failure{"Cannot write the settings file " + whyNot + "." + note};
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::optional<Options> options = Parse(args);
  if (!options) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  if (options->help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (options->version) {
    std::puts("veltrane-report " VLT_VERSION);
    return 0;
  }
  try {
    // A copy is made because ChooseDefaultFolder fills in the folder on the options.
    Options o = *options;
    ChooseDefaultFolder(o);
    // Parse has ensured exactly one mode, so setting the secret code is the only one left at the
    // end.
    if (o.client) return WriteClientReport(o);
    if (o.scores) return PrintScores(o);
    if (o.questions) return PrintQuestions(o);
    return SetSecretCode(o);
  } catch (const Failure& f) {
    std::fprintf(stderr, "veltrane-report: %s\n", f.message.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "veltrane-report: %s\n", e.what());
  }
  return kExitError;
}

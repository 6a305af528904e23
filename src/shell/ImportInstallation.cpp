/*
 * Builds a new installation from an old one in a separate folder and only reads the old one.
 * Gather first checks the settings file, the scoring tables, the paragraph and invalid-test texts,
 * the question database, the recordings and each data disk. It collects what is brought, notes,
 * refusals, the folders and files to copy, and the rewritten settings text. Any refusal ends the
 * import with a report and no writes. Otherwise WriteInto fills a temporary folder beside the
 * target, which is then renamed onto it; an untouched template copy already there is first moved
 * aside.
 */
#include "shell/ImportInstallation.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <set>

#include "clients/ClientFile.h"
#include "clients/ClientFileCheck.h"
#include "scoring/ReportError.h"
#include "scoring/ReportWriter.h"
#include "scoring/Scorer.h"
#include "scoring/ScoringTables.h"
#include "shell/AtomicFile.h"
#include "shell/FoundFile.h"
#include "shell/IniFile.h"
#include "shell/PrivateFiles.h"
#include "shell/SecretCode.h"
#include "shell/Settings.h"
#include "shell/Trim.h"
#include "testing/InstructionTexts.h"
#include "testing/QuestionStore.h"

namespace fs = std::filesystem;

namespace vlt {
namespace {

// In the new installation the client file always gets this exact case, whatever case the old one
// had.
constexpr const char* kDataFileName = "DATA201.VLT";
// Found in any case under the sound root, but always copied under this exact name.
constexpr const char* kSoundFolder = "vlttest";

// The whole file; 0, or the errno that stopped the read.
int ReadWhole(const fs::path& file, std::string& bytes) {
  bytes.clear();
  // O_NONBLOCK keeps the open from waiting when the expected name turns out to be a FIFO.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  char buffer[65536];
  int err = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A read cut short by a signal is retried rather than taken as failure.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    // On error `bytes` keeps what was read so far, but the errno is returned, so callers check it
    // before using the bytes.
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return err;
}

// Purely lexical, so both paths should already be canonical. A folder counts as inside itself
// ("."). "/x/ab" is not inside "/x/a", because the relative path begins with "..".
bool Inside(const fs::path& path, const fs::path& folder) {
  const auto rel = path.lexically_relative(folder);
  return !rel.empty() && *rel.begin() != "..";
}

fs::path Canonical(const fs::path& p) {
  std::error_code ec;
  // weakly_canonical resolves the links that exist and allows a missing tail, such as a new
  // installation folder not yet made. On error the path is only normalized lexically.
  fs::path c = fs::weakly_canonical(fs::absolute(p, ec), ec);
  return ec ? fs::absolute(p).lexically_normal() : c;
}

// One file to copy: from the old place to a path relative to the new folder.
struct Copy {
  // Empty means there is no source: WriteInto creates an empty file at `to`.
  fs::path from;
  fs::path to;
};

// What the import found and will do, gathered before anything is written.
struct Gathered {
  // Anything in `refused` stops the whole import. `notes` are reported, but the import goes on.
  std::vector<std::string> brought, notes, refused;
  std::vector<Copy> files;
  // Parents come before their contents, because a recursive listing yields a folder before its
  // entries and each folder is made one at a time.
  std::vector<fs::path> folders;  // relative, in making order
  std::string iniText;            // the new VLT.ini
};

// A required installation file: found in any case and read whole, else refused.
std::optional<std::string> RequiredFile(const fs::path& oldFolder, const std::string& name,
                                        Gathered& g, fs::path* foundAt = nullptr) {
  const std::optional<std::string> found = FoundName(oldFolder, name);
  std::error_code ec;
  // A folder bearing the name counts as missing, like no entry at all.
  if (!found || !fs::is_regular_file(oldFolder / *found, ec)) {
    g.refused.push_back(name + " is missing: no file of that name (in any case) in " +
                        oldFolder.string() + ".");
    return std::nullopt;
  }
  const fs::path file = oldFolder / *found;
  std::string bytes;
  if (const int err = ReadWhole(file, bytes); err != 0) {
    g.refused.push_back(name + " cannot be read: " + file.string() + ": " + ErrnoText(err) + ".");
    return std::nullopt;
  }
  // Copied under the exact `name`, whatever case it was found in.
  g.files.push_back({file, name});
  if (foundAt) *foundAt = file;
  return bytes;
}

// The lines of a text file as the report writer splits them.
std::vector<std::string> Lines(const std::string& text) {
  // Lines end at CR, LF or CRLF, and CRLF counts as one break. For example, "A\r\nB\n" gives
  // "A","B", and "A\n\nB" gives "A","","B". A final break adds no empty line.
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find_first_of("\r\n", i);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(i, end - i));
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
      ++end;
    i = end + 1;
  }
  return lines;
}

// What the report writer needs of a paragraph file: each risk range's heading, then "END".
std::vector<std::string> ParagraphProblems(const std::string& text) {
  static const char* const kRanges[] = {"LOW",     "MEDIUM-LOW",  "MEDIUM-HIGH",
                                        "PROBLEM", "MAXIMUM-LOW", "MAXIMUM-HIGH"};
  const std::vector<std::string> lines = Lines(text);
  std::vector<std::string> problems;
  for (const char* range : kRanges) {
    // Headings must match a whole line exactly, in case and without trimming. Any later END
    // counts, so one END at the end of the file satisfies every heading.
    const auto heading = std::find(lines.begin(), lines.end(), range);
    if (heading == lines.end())
      problems.push_back(std::string("no heading line \"") + range + "\"");
    else if (std::find(heading + 1, lines.end(), "END") == lines.end())
      problems.push_back(std::string("no line \"END\" after the heading \"") + range + "\"");
  }
  return problems;
}

void CheckInstallationTexts(const fs::path& oldFolder, Gathered& g) {
  if (const auto tables = RequiredFile(oldFolder, kScoringTablesFileName, g)) {
    try {
      // Only whether it parses matters here. A bad table throws ReportError, and the parsed result
      // is dropped.
      ParseScoringTables(*tables, kScoringTablesFileName);
      g.brought.push_back(std::string(kScoringTablesFileName) + ": the scoring tables read whole.");
    } catch (const ReportError& e) {
      g.refused.push_back(std::string(kScoringTablesFileName) + " will not work: " + e.what());
    }
  }
  for (int scale = 1; scale <= kScaleCount; ++scale) {
    // Scales are numbered from 1, so entry 0 of ParagraphFileNames is not looked at.
    const std::string name = ParagraphFileNames[static_cast<std::size_t>(scale)];
    const auto text = RequiredFile(oldFolder, name, g);
    // RequiredFile has already refused a missing or unreadable file.
    if (!text) continue;
    const std::vector<std::string> problems = ParagraphProblems(*text);
    if (problems.empty()) {
      g.brought.push_back(name + ": the paragraphs of every risk range, each ending in END.");
      continue;
    }
    std::string line = name + " will not work: ";
    for (std::size_t i = 0; i < problems.size(); ++i) line += (i ? "; " : "") + problems[i];
    g.refused.push_back(line + ".");
  }
  if (const auto text = RequiredFile(oldFolder, kInvalidTextFileName, g)) {
    const std::vector<std::string> lines = Lines(*text);
    if (std::find(lines.begin(), lines.end(), "END") == lines.end())
      g.refused.push_back(std::string(kInvalidTextFileName) + " will not work: no line \"END\".");
    else
      g.brought.push_back(std::string(kInvalidTextFileName) + ": the invalid-test text, whole.");
  }
}

// The question database, and what its tables name of the recordings.
std::vector<std::pair<std::string, std::vector<std::string>>> CheckQuestionStore(
    const fs::path& oldFolder, Gathered& g) {
  std::vector<std::pair<std::string, std::vector<std::string>>> recordings;
  fs::path file;
  // A refusal stops the import, so the recordings left empty here are never checked against
  // anything.
  if (!RequiredFile(oldFolder, "VLT32.MDB", g, &file)) return recordings;
  if (const auto problem = QuestionStoreProblem(file)) {
    g.refused.push_back("VLT32.MDB will not work: " + *problem);
    return recordings;
  }
  try {
    const QuestionStore store(file);
    std::string names;
    for (const std::string& table : store.LanguageTables()) {
      std::set<std::string> bases;
      // The instruction recordings of sections 0 to 3 are expected in every language table,
      // besides whatever its rows name.
      for (int section = 0; section <= 3; ++section) bases.insert(InstructionSoundName(section));
      for (const QuestionRow& row : store.ReadTable(table)) {
        // Audio names that are blank after trimming are skipped. The set drops duplicates and
        // sorts, so the missing list below comes out in name order.
        if (row.QuestionAudio && !Trimmed(*row.QuestionAudio).empty())
          bases.insert(std::string(Trimmed(*row.QuestionAudio)));
        for (const auto& a : row.ChoiceAudio)
          if (a && !Trimmed(*a).empty()) bases.insert(std::string(Trimmed(*a)));
      }
      recordings.push_back({table, {bases.begin(), bases.end()}});
      names += (names.empty() ? "" : ", ") + table;
    }
    g.brought.push_back("VLT32.MDB: the question database opens; tables " + names + " read whole.");
  } catch (const QuestionStoreError& e) {
    g.refused.push_back(std::string("VLT32.MDB will not work: ") + e.what());
  }
  return recordings;
}

// Every plain file and folder under `folder`, relative to it; an unreadable one is refused.
bool ListTree(const fs::path& folder, std::vector<fs::path>& files, std::vector<fs::path>& folders,
              Gathered& g) {
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, ec);
  // Only folders and regular files are kept. Any read or classification error ends the listing and
  // refuses the folder, because a partial copy would go unnoticed.
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path rel = it->path().lexically_relative(folder);
    if (it->is_directory(ec))
      folders.push_back(rel);
    else if (it->is_regular_file(ec))
      files.push_back(rel);
    if (ec) break;
  }
  if (ec) {
    g.refused.push_back("The folder " + folder.string() + " cannot be read whole: " + ec.message() +
                        ".");
    return false;
  }
  return true;
}

void CheckRecordings(const fs::path& soundRoot,
                     const std::vector<std::pair<std::string, std::vector<std::string>>>& tables,
                     Gathered& g) {
  const std::optional<std::string> found = FoundName(soundRoot, kSoundFolder);
  std::error_code ec;
  // Missing recordings are only a note: the import goes on without sound.
  if (!found || !fs::is_directory(soundRoot / *found, ec)) {
    g.notes.push_back("No recordings: there is no folder " + std::string(kSoundFolder) +
                      " (in any case) in " + soundRoot.string() +
                      ". The test will be presented without sound.");
    return;
  }
  const fs::path from = soundRoot / *found;
  std::vector<fs::path> files, folders;
  if (!ListTree(from, files, folders, g)) return;
  // The sound folder itself is made first, then its subfolders, which keeps parents before
  // children.
  g.folders.push_back(kSoundFolder);
  for (const fs::path& f : folders) g.folders.push_back(fs::path(kSoundFolder) / f);
  for (const fs::path& f : files) g.files.push_back({from / f, fs::path(kSoundFolder) / f});
  g.brought.push_back("Recordings: " + std::to_string(files.size()) + " files from " +
                      from.string() + ".");
  for (const auto& [table, bases] : tables) {
    std::vector<std::string> missing;
    for (const std::string& base : bases)
      if (!fs::is_regular_file(SoundFileName(soundRoot, table, base), ec))
        missing.push_back(base + ".wav");
    if (missing.empty()) {
      g.brought.push_back("Recordings of " + table + ": all " + std::to_string(bases.size()) +
                          " that the question database names.");
      continue;
    }
    std::string line = "Recordings of " + table + ": " + std::to_string(missing.size()) + " of " +
                       std::to_string(bases.size()) +
                       " that the question database names are missing and will not play (";
    // At most eight names are listed. With ten missing, eight are named and then ", ...)." ends
    // the note.
    for (std::size_t i = 0; i < missing.size() && i < 8; ++i) line += (i ? ", " : "") + missing[i];
    g.notes.push_back(line + (missing.size() > 8 ? ", ...)." : ")."));
  }
}

// `number` picks the new folder "disk<number>"; disk 1 is the one the new settings name.
void CheckDataDisk(const fs::path& disk, int number, Gathered& g) {
  const std::string label = "Data disk " + std::to_string(number) + " (" + disk.string() + ")";
  std::error_code ec;
  if (!fs::is_directory(disk, ec)) {
    g.refused.push_back(label + " is not a folder.");
    return;
  }
  const std::optional<std::string> found = FoundName(disk, kDataFileName);
  if (!found || !fs::is_regular_file(disk / *found, ec)) {
    g.refused.push_back(label + " holds no " + kDataFileName + ".");
    return;
  }
  std::string bytes;
  if (const int err = ReadWhole(disk / *found, bytes); err != 0) {
    g.refused.push_back(label + ": " + (disk / *found).string() +
                        " cannot be read: " + ErrnoText(err) + ".");
    return;
  }
  // A torn last record or too many records refuses the disk. Any other damage found in records is
  // only noted at the end.
  const ClientFileDamage damage = CheckClientFileBytes(bytes);
  // Only whole records are counted; a remainder is refused just below.
  const std::size_t records = bytes.size() / kRecordSize;
  if (damage.strayBytes != 0) {
    g.refused.push_back(label + ": " + kDataFileName + " will not work: its " +
                        std::to_string(bytes.size()) + " bytes are not a whole number of " +
                        std::to_string(kRecordSize) + "-byte records (the last record is torn).");
    return;
  }
  if (records > static_cast<std::size_t>(ClientsCapacity)) {
    g.refused.push_back(label + ": " + kDataFileName + " will not work: it holds " +
                        std::to_string(records) + " records; the program holds at most " +
                        std::to_string(ClientsCapacity) + ".");
    return;
  }
  std::vector<fs::path> files, folders;
  if (!ListTree(disk, files, folders, g)) return;
  const fs::path to = "disk" + std::to_string(number);
  g.folders.push_back(to);
  for (const fs::path& f : folders) g.folders.push_back(to / f);
  for (const fs::path& f : files)
    g.files.push_back({disk / f, to / (f == fs::path(*found) ? fs::path(kDataFileName) : f)});
  g.brought.push_back(label + " -> " + to.string() + ": " + std::to_string(records) + " client" +
                      (records == 1 ? "" : "s") + (number == 1 ? ", the current data disk." : "."));
  if (!damage.records.empty())
    g.notes.push_back(label + ": " + DescribeClientFileDamage(damage, disk / *found));
}

// The data disks to bring: those given, else the folder FilePath names inside the old folder.
std::vector<fs::path> DataDisks(const ImportOptions& o, const fs::path& oldFolder,
                                const std::string& filePath, Gathered& g) {
  // Folders given on the command line replace FilePath entirely, and their order sets the numbers:
  // the first becomes disk1.
  if (!o.dataDisks.empty()) return o.dataDisks;
  std::error_code ec;
  // A FilePath in the old platform's form is not resolved; it falls through to the note below.
  if (!IsOldPlatformPath(filePath)) {
    const fs::path folder = Canonical(ResolveAppPath(oldFolder, filePath));
    // Only a folder inside the old installation is taken from FilePath.
    if ((folder == oldFolder || Inside(folder, oldFolder)) && fs::is_directory(folder, ec))
      return {folder};
  }
  g.notes.push_back("No data disk was given (--data-disk FOLDER), and FilePath=" + filePath +
                    " names no folder inside " + oldFolder.string() +
                    ": the new installation starts with an empty data disk, disk1.");
  // Made empty. Gather adds an empty client file in it when no disk is brought.
  g.folders.push_back("disk1");
  return {};
}

Gathered Gather(const ImportOptions& o, const fs::path& oldFolder) {
  Gathered g;
  std::string iniText;
  // These defaults match the ones passed to ProfileStringFromText. They apply when there is no
  // settings file.
  std::string filePath = "a:", sndPath = "c:";
  const std::optional<std::string> iniName = FoundName(oldFolder, kSettingsFileName);
  std::error_code ec;
  if (iniName && fs::is_regular_file(oldFolder / *iniName, ec)) {
    // A read failure refuses the import, but checking goes on over whatever was read, so the
    // report lists every other problem too.
    if (const int err = ReadWhole(oldFolder / *iniName, iniText); err != 0) {
      g.refused.push_back(std::string(kSettingsFileName) + " cannot be read: " +
                          (oldFolder / *iniName).string() + ": " + ErrnoText(err) + ".");
    }
    filePath = std::string(Trimmed(ProfileStringFromText(iniText, "Path", "FilePath", "a:", 50)));
    sndPath = std::string(Trimmed(ProfileStringFromText(iniText, "Path", "SndPath", "c:", 50)));
  } else {
    g.notes.push_back(std::string(kSettingsFileName) + " is missing in " + oldFolder.string() +
                      ": a new one is made, with every setting at its default.");
  }

  CheckInstallationTexts(oldFolder, g);
  const auto tables = CheckQuestionStore(oldFolder, g);
  fs::path soundRoot = oldFolder;
  if (!IsOldPlatformPath(sndPath)) {
    const fs::path named = Canonical(ResolveAppPath(oldFolder, sndPath));
    // A SndPath inside the old folder is looked in first; the old folder itself after it.
    if ((named == oldFolder || Inside(named, oldFolder)) && FoundName(named, kSoundFolder))
      soundRoot = named;
  }
  CheckRecordings(soundRoot, tables, g);

  // Each disk is canonicalized before it is checked, and numbered from 1 in this order.
  const std::vector<fs::path> disks = DataDisks(o, oldFolder, filePath, g);
  for (std::size_t i = 0; i < disks.size(); ++i)
    CheckDataDisk(Canonical(disks[i]), static_cast<int>(i + 1), g);
  // The empty source makes WriteInto create an empty client file in disk1.
  if (disks.empty()) g.files.push_back({fs::path(), fs::path("disk1") / kDataFileName});

  // FilePath and SndPath name the new places; every other line stays as it was.
  std::optional<std::string> text = ProfileTextWithString(iniText, "Path", "FilePath", "disk1");
  // If either rewrite gives nothing, `text` stays empty and the old settings text is written
  // unchanged below.
  if (text) text = ProfileTextWithString(*text, "Path", "SndPath", ".");
  // A code an older version kept in the clear goes over as its hash: the supervisor keeps the
  // letter, and the new installation's files no longer show it.
  bool codeHashed = false;
  const std::string code =
      std::string(Trimmed(ProfileStringFromText(iniText, "Settings", "SecretCode", "", 512)));
  // Only a single letter counts as a clear code. It is upper-cased before hashing, so "q" and "Q"
  // give the same hash. An empty hash or a failed rewrite leaves the line as it was.
  if (text && code.size() == 1 && std::isalpha(static_cast<unsigned char>(code[0]))) {
    const std::string hash = HashSecretCode(
        std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(code[0])))));
    std::optional<std::string> hashed =
        hash.empty() ? std::nullopt : ProfileTextWithString(*text, "Settings", "SecretCode", hash);
    if (hashed) {
      text = std::move(hashed);
      codeHashed = true;
    }
  }
  g.iniText = text.value_or(iniText);
  g.brought.push_back(
      std::string(kSettingsFileName) + ": every line kept, but FilePath=disk1 (was " + filePath +
      ") and SndPath=. (was " + sndPath + ")" +
      (codeHashed ? "; SecretCode is kept as its hash, no longer in the clear." : "."));
  return g;
}

std::string ReportText(const fs::path& oldFolder, const fs::path& dir, const Gathered& g,
                       const std::string& result) {
  std::string r =
      "Bringing the installation " + oldFolder.string() + " into " + dir.string() + "\n";
  // Empty sections are left out. The order is brought, then notes, then refusals, and the result
  // line comes last.
  const auto section = [&r](const char* title, const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    r += std::string("\n") + title + "\n";
    for (const std::string& l : lines) r += "  " + l + "\n";
  };
  section("Brought:", g.brought);
  section("Missing, or will not work (brought all the same):", g.notes);
  section("Stops the import, so nothing was brought:", g.refused);
  r += "\n" + result + "\n";
  return r;
}

// A free name beside `folder` that says what it holds.
fs::path AsideName(const fs::path& folder) {
  std::error_code ec;
  for (int n = 1;; ++n) {
    // The first candidate is "<name>.demonstration", then "<name>.demonstration-2", "-3", and so
    // on.
    fs::path aside = folder.parent_path() / (folder.filename().string() + ".demonstration" +
                                             (n == 1 ? "" : "-" + std::to_string(n)));
    // symlink_status means even a dangling link makes a name taken.
    if (!fs::exists(fs::symlink_status(aside, ec))) return aside;
  }
}

// Writes the gathered files into `temp`; the reason when a step failed.
std::optional<std::string> WriteInto(const fs::path& temp, const Gathered& g,
                                     const std::string& report) {
  std::error_code ec;
  // Folders are made before files, so every copied file has its parent.
  for (const fs::path& f : g.folders) {
    MakePrivateFolder(temp / f, ec);
    if (ec) return "Cannot create the folder " + (temp / f).string() + ": " + ec.message() + ".";
  }
  for (const Copy& c : g.files) {
    if (c.from.empty()) {
      CreatePrivateFile(temp / c.to, ec);
    } else if (!CopyToNewPrivateFile(c.from, temp / c.to, ec, true) && !ec) {
      ec = std::make_error_code(std::errc::file_exists);
    }
    if (ec)
      return "Cannot copy " + (c.from.empty() ? c.to.string() : c.from.string()) + " to " +
             (temp / c.to).string() + ": " + ec.message() + ".";
  }
  // The settings and the report are written last, over anything copied under those names.
  for (const auto& [name, bytes] :
       {std::pair<std::string, std::string>{kSettingsFileName, g.iniText},
        {kImportReportName, report}}) {
    if (const int err = ReplaceFileAtomically(temp / name, bytes); err != 0)
      return "Cannot write " + (temp / name).string() + ": " + ErrnoText(err) + ".";
  }
  return std::nullopt;
}

}  // namespace

// Only the folder's own entries are compared. It counts as untouched when it has a settings file,
// holds no links, has only folders the template also has, and every other file equals the
// template's byte for byte. The settings file may differ.
bool IsUntouchedCopyOfTemplate(const fs::path& folder, const fs::path& templateFolder) {
  std::error_code ec;
  if (!fs::is_regular_file(folder / kSettingsFileName, ec)) return false;
  fs::recursive_directory_iterator it(folder, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path rel = it->path().lexically_relative(folder);
    if (it->is_symlink(ec)) return false;
    if (it->is_directory(ec)) {
      if (!fs::is_directory(templateFolder / rel, ec)) return false;
      continue;
    }
    if (rel == kSettingsFileName) continue;
    std::string mine, theirs;
    if (ReadWhole(it->path(), mine) != 0) return false;
    // An empty client file under data counts as untouched, whatever the template holds there.
    if (rel == fs::path("data") / kDataFileName && mine.empty()) continue;
    if (ReadWhole(templateFolder / rel, theirs) != 0 || mine != theirs) return false;
  }
  // Any error met while walking the tree means the folder is not taken as untouched.
  return !ec;
}

ImportOutcome ImportInstallation(const ImportOptions& o) {
  ImportOutcome out;
  // Both are canonicalized so that the equality and Inside checks compare resolved paths.
  const fs::path oldFolder = Canonical(o.oldFolder);
  const fs::path dir = Canonical(o.appFolder);
  std::error_code ec;
  Gathered g;
  bool moveAside = false;
  if (!fs::is_directory(oldFolder, ec)) {
    g.refused.push_back("The old installation folder " + o.oldFolder.string() +
                        " does not exist or is not a folder.");
  } else if (dir == oldFolder || Inside(dir, oldFolder) || Inside(oldFolder, dir)) {
    g.refused.push_back("The new installation folder " + dir.string() +
                        " must lie outside the old one, " + oldFolder.string() +
                        ", which is only read.");
  } else {
    g = Gather(o, oldFolder);
    // An existing entry that is not a folder is refused, including a dangling link.
    if (fs::exists(fs::symlink_status(dir, ec)) && !fs::is_directory(dir, ec)) {
      g.refused.push_back("The new installation folder " + dir.string() + " is not a folder.");
    } else if (fs::is_directory(dir, ec) && !fs::is_empty(dir, ec)) {
      // A non-empty target is taken only when a template is given and the target is an untouched
      // copy of it; that copy is then moved aside.
      moveAside = o.templateFolder && IsUntouchedCopyOfTemplate(dir, *o.templateFolder);
      if (!moveAside)
        g.refused.push_back("The new installation folder " + dir.string() +
                            " is not empty; nothing was changed there. Give a new or empty "
                            "folder with --app-folder.");
    }
  }

  // On any refusal only a report is returned, and nothing has been written.
  if (!g.refused.empty()) {
    out.report = ReportText(oldFolder, dir, g,
                            "Nothing was brought; " + dir.string() + " and " + oldFolder.string() +
                                " are as they were.");
    return out;
  }

  const fs::path aside = moveAside ? AsideName(dir) : fs::path();
  const std::string result =
      "Brought. " +
      std::string(moveAside ? "The demonstration installation that was in " + dir.string() +
                                  " is now " + aside.string() + ". "
                            : "") +
      "Start Veltrane on " + dir.string() + ".";
  // The report is built before writing, because WriteInto stores it in the new folder. It is
  // rebuilt if writing fails.
  out.report = ReportText(oldFolder, dir, g, result);
  std::optional<std::string> failure;
  // The parent must exist because the temporary folder is made beside the target.
  MakePrivateFolders(dir.parent_path(), ec);
  if (ec) {
    failure = "Cannot create the folder " + dir.parent_path().string() + ": " + ec.message() + ".";
  } else {
    try {
      // A sibling of the target, so the final rename stays within one folder.
      const PrivateFolder temp(dir.parent_path(), "." + dir.filename().string() + ".import-");
      failure = WriteInto(temp.path(), g, out.report);
      // The old template copy is moved aside only after every file has been written into the
      // temporary folder.
      if (!failure && moveAside && ::rename(dir.c_str(), aside.c_str()) != 0)
        failure = "Cannot move " + dir.string() + " aside to " + aside.string() + ": " +
                  ErrnoText(errno) + ".";
      // rename can replace an empty target folder, so a new or empty target needs no removal
      // first.
      if (!failure && ::rename(temp.path().c_str(), dir.c_str()) != 0) {
        failure = "Cannot give " + temp.path().string() + " the name " + dir.string() + ": " +
                  ErrnoText(errno) + ".";
        // The template copy is put back when the final rename fails, so the target is as it was.
        if (moveAside) ::rename(aside.c_str(), dir.c_str());
      }
    } catch (const std::system_error& e) {
      failure = std::string(e.what()) + ".";
    }
  }
  if (failure) {
    // The failure joins the refusals, so the report shows why nothing was brought.
    g.refused.push_back(*failure);
    out.report = ReportText(oldFolder, dir, g,
                            "Nothing was brought; " + dir.string() + " and " + oldFolder.string() +
                                " are as they were.");
    return out;
  }
  out.brought = true;
  // Empty when nothing was moved aside.
  out.movedAside = aside;
  return out;
}

}  // namespace vlt

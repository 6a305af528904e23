// Writes an Access question database from the item bank, for trying the program on one by hand
// and for the fuzz corpus:
//   make_access_db OUT.MDB [--jet3|--jet4|--ace] [--plain] [--long-values] [--memo FIELD]...
//                  Table=file.tsv...
// --plain stores Jet 4 text uncompressed; --long-values puts every memo on long-value pages.
// Tables are listed in the catalog in the order given.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "support/AccessWriter.h"

int main(int argc, char** argv) {
  using namespace vlt::test;
  if (argc < 3) {
    std::cerr << "usage: make_access_db OUT.MDB [--jet3|--jet4|--ace] [--plain] [--long-values] "
                 "[--memo FIELD]... Table=file.tsv...\n";
    return 2;
  }
  AccessWriteOptions options;
  std::vector<std::string> memo;
  std::vector<AccessTable> tables;
  try {
    for (int i = 2; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg == "--jet3") {
        options.format = AccessFormat::Jet3;
      } else if (arg == "--jet4") {
        options.format = AccessFormat::Jet4;
      } else if (arg == "--ace") {
        options.format = AccessFormat::Ace12;
      } else if (arg == "--plain") {
        options.compressText = false;
      } else if (arg == "--long-values") {
        options.inlineMemoBytes = 0;
      } else if (arg == "--memo" && i + 1 < argc) {
        memo.push_back(argv[++i]);
      } else if (const auto eq = arg.find('='); eq != std::string::npos && eq > 0) {
        tables.push_back(QuestionTable(arg.substr(0, eq), ReadItemBank(arg.substr(eq + 1)), memo));
      } else {
        std::cerr << "make_access_db: unknown argument " << arg << "\n";
        return 2;
      }
    }
    WriteAccessFile(argv[1], tables, options);
  } catch (const std::exception& e) {
    std::cerr << "make_access_db: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

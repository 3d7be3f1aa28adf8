// Writes what the fuzz targets start from that the content folder does not
// hold as files: save files made by the real container (fresh, with values,
// and one of the older layout), the store records inside them, and
// dictionaries of the names the scene and script parsers know.
//
//   tervanel_fuzz_seeds OUT   writes OUT/scenes/, OUT/save/, OUT/records/, OUT/scenes.dict
//                             and OUT/scripts.dict

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/script.h"
#include "engine/core/scenes/content.h"
#include "engine/core/scenes/scene_file.h"
#include "engine/core/store/integrity_key.h"
#include "engine/core/store/save_container.h"
#include "fuzz/fuzz_support.h"
#include "game/platform/log.h"

namespace tervanel::fuzz {
namespace {

namespace fs = std::filesystem;

std::string readWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeWhole(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// A save folder made with the real container: `fill` writes to it, then it
// is saved and shut down; its progress.db is the seed.
template <class Fill>
bool containerSeed(const fs::path& work, const fs::path& seed, Fill fill) {
  std::error_code ec;
  fs::remove_all(work, ec);
  Log log;
  std::string error;
  {
    auto container = SaveContainer::open(SaveOptions{work, std::string(kSaveKeyHex)}, log, error);
    if (!container) {
      std::fprintf(stderr, "fuzz seeds: %s\n", error.c_str());
      return false;
    }
    fill(*container);
    if (!container->save() || !container->shutdown()) return false;
  }
  return writeWhole(seed, readWhole(work / "progress.db"));
}

std::string hex(std::span<const unsigned char> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char byte : bytes) {
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0f];
  }
  return out;
}

// A save as the older layout wrote it (one row per key, WAL, no format
// version), with a value too big for the new one and a tag that fails.
bool olderLayoutSeed(const fs::path& work, const fs::path& seed) {
  std::error_code ec;
  fs::remove_all(work, ec);
  fs::create_directories(work, ec);
  const auto key = IntegrityKey::fromHex(kSaveKeyHex);
  const fs::path file = work / "progress.db";
  sqlite3* db = nullptr;
  if (!key || sqlite3_open(file.c_str(), &db) != SQLITE_OK) return false;
  const std::string sql =
      "PRAGMA journal_mode=WAL;"
      "CREATE TABLE plain(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)"
      "  WITHOUT ROWID, STRICT;"
      "CREATE TABLE protected(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL,"
      "  tag BLOB NOT NULL) WITHOUT ROWID, STRICT;"
      "INSERT INTO plain VALUES ('Volume', 9), ('Level20', 1), ('TooBig', 4294967296);"
      "INSERT INTO protected VALUES ('CurrentMoney', 1200, x'" +
      hex(key->tag(kProtectedStoreName, "CurrentMoney", 1200)) + "'), ('Lives', 3, zeroblob(32));";
  const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  // Closing the last connection folds the log into the file.
  sqlite3_close(db);
  return ok && writeWhole(seed, readWhole(file));
}

// The records column of each store, as the records target reads them, from a
// copy of the save (opening it leaves the log files beside it).
bool recordSeeds(const fs::path& work, const fs::path& save, const fs::path& out) {
  std::error_code ec;
  fs::remove_all(work, ec);
  fs::create_directories(work, ec);
  const fs::path copy = work / "progress.db";
  if (!writeWhole(copy, readWhole(save))) return false;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return false;
  bool ok = true;
  for (const char* table : {"plain", "protected"}) {
    sqlite3_stmt* statement = nullptr;
    const std::string sql = std::string("SELECT records FROM stores WHERE store = '") + table + "'";
    ok = ok && sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
         sqlite3_step(statement) == SQLITE_ROW;
    if (ok) {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 0));
      const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, 0));
      ok = writeWhole(out / (std::string(table) + ".bin"),
                      std::string_view(bytes ? bytes : "", size));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return ok;
}

// The objects of a scene one root at a time, as small scenes that still
// pass their check: a reference to an object outside the root becomes null
// (a binding whose target is outside is dropped). Small seeds keep the
// fuzzer fast; together they still hold every kind and field the levels use.
std::vector<std::string> scenePieces(const std::string& origin, const std::string& text) {
  using Pointer = nlohmann::json::json_pointer;
  std::vector<std::string> pieces;
  const nlohmann::json scene = nlohmann::json::parse(text, nullptr, false);
  if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
    return pieces;
  }
  for (const nlohmann::json& root : scene["objects"]) {
    nlohmann::json piece = {{"objects", nlohmann::json::array({root})}};
    for (int attempt = 0; attempt < 10; ++attempt) {
      std::vector<std::string> errors;
      if (parseSceneFile(origin, piece.dump(), gameRegistry(), errors)) {
        pieces.push_back(piece.dump());
        break;
      }
      // Each fault reads "ORIGIN: /json/pointer: what".
      std::map<Pointer, std::set<std::size_t, std::greater<>>> bindings;
      bool changed = false;
      for (const std::string& error : errors) {
        const std::size_t start = origin.size() + 2;
        std::string at = error.substr(start, error.find(": ", start) - start);
        if (at.ends_with("/target")) {
          const Pointer binding(at.substr(0, at.size() - 7));
          bindings[binding.parent_pointer()].insert(std::stoul(binding.back()));
        } else if (at.find("/fields/") != std::string::npos && piece.contains(Pointer(at))) {
          piece[Pointer(at)] = nullptr;
          changed = true;
        }
      }
      for (const auto& [list, indices] : bindings) {
        for (const std::size_t index : indices) piece[list].erase(index);
        changed = true;
      }
      if (!changed) break;
    }
  }
  return pieces;
}

// One dictionary entry, in libFuzzer's quoted form.
std::string entry(std::string_view word) {
  std::string out = "\"";
  for (const char c : word) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c < 0x20 || c > 0x7e) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

bool writeDictionary(const fs::path& file, const std::set<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += entry(word) + "\n";
  return writeWhole(file, text);
}

// Every kind, field and operation name, and the scene file's own keys.
std::set<std::string> sceneWords() {
  std::set<std::string> words = {"{",
                                 "}",
                                 "[",
                                 "]",
                                 ",",
                                 ":",
                                 "\"",
                                 "true",
                                 "false",
                                 "null",
                                 "-1",
                                 "0",
                                 "1e38",
                                 "1e400",
                                 "4294967297",
                                 "\\u0000",
                                 "\"objects\"",
                                 "\"name\"",
                                 "\"tag\"",
                                 "\"layer\"",
                                 "\"active\"",
                                 "\"keepAcrossScenes\"",
                                 "\"position\"",
                                 "\"rotation\"",
                                 "\"scale\"",
                                 "\"components\"",
                                 "\"children\"",
                                 "\"kind\"",
                                 "\"enabled\"",
                                 "\"fields\"",
                                 "\"target\"",
                                 "\"operation\"",
                                 "\"argument\"",
                                 "\"passValue\""};
  for (const auto& kind : gameRegistry().kinds()) {
    words.insert("\"" + kind->name + "\"");
    for (const FieldInfo& field : kind->fields) words.insert("\"" + field.name + "\"");
    for (const OperationInfo& operation : kind->operations) {
      words.insert("\"" + operation.name + "\"");
    }
  }
  return words;
}

// Every word of every verb's form (not the capital placeholders), the names a call or field line
// takes, and the shipped scene names.
std::set<std::string> scriptWords() {
  std::set<std::string> words = {"\n", " ", "\"", "#", "\\\"", "1/60", "0.5", "-1", "1e39"};
  for (const ScriptForm& form : scriptForms()) {
    std::string word;
    for (const char c : std::string(form.form) + " ") {
      if (c == ' ' || c == '|' || c == '[' || c == ']') {
        const bool placeholder = std::none_of(word.begin(), word.end(), ::islower);
        if (!placeholder) words.insert(word);
        word.clear();
      } else {
        word += c;
      }
    }
  }
  for (const auto& kind : gameRegistry().kinds()) {
    words.insert(kind->name);
    for (const FieldInfo& field : kind->fields) words.insert(kind->name + "." + field.name);
    for (const OperationInfo& operation : kind->operations) {
      words.insert(kind->name + "." + operation.name);
    }
  }
  for (const std::string& scene : shippedLibraryInMemory().sceneNames()) words.insert(scene);
  return words;
}

// Every shipped scene cut into pieces, and every template whole.
bool sceneSeeds(const fs::path& out) {
  const ContentLibrary shipped(contentRoot());
  bool ok = true;
  std::set<std::string> written;  // levels share many objects
  for (const std::string& name : shipped.sceneNames()) {
    const auto source = shipped.scene(name);
    const auto pieces = scenePieces(source->origin, source->text);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (!written.insert(pieces[i]).second) continue;
      ok = ok && writeWhole(out / (name + "-" + std::to_string(i) + ".json"), pieces[i]);
    }
  }
  for (const std::string& name : shipped.templateNames()) {
    ok = ok && writeWhole(out / ("template-" + name + ".json"), shipped.objectTemplate(name)->text);
  }
  return ok;
}

int run(const fs::path& out) {
  std::error_code ec;
  fs::create_directories(out / "scenes", ec);
  fs::create_directories(out / "save", ec);
  fs::create_directories(out / "records", ec);
  const fs::path work = scratchFolder("seeds");
  const bool ok = containerSeed(work, out / "save" / "fresh.db", [](SaveContainer&) {}) &&
                  containerSeed(work, out / "save" / "values.db",
                                [](SaveContainer& c) {
                                  c.plain().set("Volume", 7);
                                  c.plain().set("Level3", 1);
                                  c.plain().set("Negative", -2147483647 - 1);
                                  c.secure().set("CurrentMoney", 1200);
                                  c.secure().set("Lives", 3);
                                  c.secure().set("", 1);
                                }) &&
                  olderLayoutSeed(work, out / "save" / "older-layout.db") &&
                  recordSeeds(work, out / "save" / "values.db", out / "records") &&
                  writeWhole(out / "records" / "empty.bin", "") && sceneSeeds(out / "scenes") &&
                  writeDictionary(out / "scenes.dict", sceneWords()) &&
                  writeDictionary(out / "scripts.dict", scriptWords());
  fs::remove_all(work, ec);
  if (!ok) std::fprintf(stderr, "fuzz seeds: could not write the seeds to %s\n", out.c_str());
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace tervanel::fuzz

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT\n", argv[0]);
    return 2;
  }
  return tervanel::fuzz::run(argv[1]);
}

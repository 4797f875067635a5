// Any bytes as a record database: its tables and every record's fields read, or a GameFileError,
// never a bad read, a hang or an allocation beyond what the bytes can describe. Every record's
// decoded bytes are kept until the end, as a reader keeping them all would: records that decode
// far more than the database's size between them show as memory (the run's RSS limit) or time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game_data/byte_reader.h"
#include "game_data/record_database.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const tessaly::game_data::RecordDatabase db(
        std::string(reinterpret_cast<const char*>(data), size), "fuzz.arz");
    std::vector<std::string> decoded;
    for (const auto& record : db.Records()) {
      try {
        db.VisitFields(record, decoded.emplace_back(),
                       [](const tessaly::game_data::RecordField&) {});
      } catch (const tessaly::game_data::GameFileError&) {
      }
    }
  } catch (const tessaly::game_data::GameFileError&) {
  }
  return 0;
}

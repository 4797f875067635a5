#include "character/character.h"

#include <string>

#include "base/errors.h"

namespace tessaly::character {
namespace {
// "GDCX" once descrambled.
constexpr std::uint32_t kMagic = 0x58434447;
}  // namespace

// An open failure throws like any other load failure; the caller reports it and goes on.
TCharacter::TCharacter(const std::filesystem::path& AFileName) : FGdFile(AFileName) {
  if (FGdFile.ReadInt(true) != kMagic) throw Error("Invalid player.gdc file");
  FGdFile.ReadHeader(FHeader);
  if (FGdFile.ReadInt(false) != 0) throw Error("Invalid header checksum");
  const std::uint32_t version = FGdFile.ReadInt(true);
  if (version < 6 || version > 8) throw Error("Invalid file version " + std::to_string(version));
  for (int i = 0; i < 16; ++i) FGdFile.ReadByte();
  FGdFile.ReadInformation(FInfo);
  FGdFile.ReadStats(FStats);
  FGdFile.ReadEquipment(FEquipment);
}

}  // namespace tessaly::character

#include "base/little_endian.h"

#include <gtest/gtest.h>

namespace tessaly::little_endian {
namespace {

TEST(LittleEndianTest, BytesFromTheLeastSignificantUpWithTheHighBitSet) {
  // Bytes of 0x80 and above catch a sign-extended char or an int shifted into its sign bit.
  const unsigned char bytes[] = {0x01, 0x82, 0xFF, 0x7F, 0x00, 0x80, 0xFE, 0x90, 0x55};
  EXPECT_EQ(Read16(bytes), 0x8201u);
  EXPECT_EQ(Read16(bytes + 1), 0xFF82u);
  EXPECT_EQ(Read32(bytes), 0x7FFF8201u);
  EXPECT_EQ(Read32(bytes + 2), 0x80007FFFu);
  EXPECT_EQ(Read64(bytes), 0x90FE80007FFF8201u);
  EXPECT_EQ(Read64(bytes + 1), 0x5590FE80007FFF82u);
  EXPECT_EQ(Read(bytes + 2, 3), 0x7FFFu);
  EXPECT_EQ(Read(bytes, 0), 0u);
}

}  // namespace
}  // namespace tessaly::little_endian

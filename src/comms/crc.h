// CRC-16 of the card link: polynomial 0x1021, start 0xFFFF, MSB first, no
// reflection, no final XOR ("123456789" gives 0x29B1).
#pragma once

#include <cstddef>
#include <cstdint>

namespace rz {

inline constexpr uint16_t kCrcStart = 0xFFFF;

uint16_t CrcUpdate(uint16_t crc, uint8_t byte);
uint16_t Crc16(const uint8_t* data, size_t size, uint16_t crc = kCrcStart);

}  // namespace rz

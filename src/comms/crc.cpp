// CRC-16 of the card link, in the table-free byte-wise form the card uses.
#include "comms/crc.h"

namespace rz {

uint16_t CrcUpdate(uint16_t crc, uint8_t byte) {
  uint16_t x = static_cast<uint16_t>((crc >> 8) ^ byte);
  x = static_cast<uint16_t>(x ^ (x >> 4));
  return static_cast<uint16_t>((crc << 8) ^ (x << 12) ^ (x << 5) ^ x);
}

uint16_t Crc16(const uint8_t* data, size_t size, uint16_t crc) {
  for (size_t i = 0; i < size; ++i) crc = CrcUpdate(crc, data[i]);
  return crc;
}

}  // namespace rz

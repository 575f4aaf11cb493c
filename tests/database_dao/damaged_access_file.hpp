#pragma once
// Access files damaged on purpose, for what the loaders do with a file they can open but not read
// whole: chosen table definition pages become another kind of page. The catalogue's own
// definition is never touched, so the file still opens and lists its tables and queries.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string_view>
#include <vector>

namespace vantorel::test {

// Turns the table definition pages `damaged` picks (given each page's bytes) into usage maps.
inline void damageTableDefinitions(const std::filesystem::path& file,
                                   const std::function<bool(std::string_view page)>& damaged) {
  std::vector<char> bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes.at(at)); };
  const std::size_t page = byte(0x14) == 0 ? 2048 : 4096;  // Jet 3, else Jet 4 on
  // The catalogue's definition begins on page 2; each of its pages names the next.
  std::set<std::size_t> catalogue;
  for (std::size_t p = 2; p != 0 && catalogue.insert(p).second;) {
    const std::size_t at = p * page + 4;
    p = byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16 |
        static_cast<std::size_t>(byte(at + 3)) << 24;
  }
  constexpr unsigned char kDefinitionPage = 2, kUsageMapPage = 5;
  for (std::size_t p = 0; (p + 1) * page <= bytes.size(); ++p) {
    const std::string_view content(bytes.data() + p * page, page);
    if (byte(p * page) == kDefinitionPage && !catalogue.count(p) && damaged(content)) {
      bytes[p * page] = static_cast<char>(kUsageMapPage);
    }
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Whether a table definition page of a Jet 4 or later file names the column `name`.
inline bool namesColumn(std::string_view page, std::u16string_view name) {
  std::string spelt;
  for (const char16_t c : name) {
    spelt += static_cast<char>(c & 0xFF);
    spelt += static_cast<char>(c >> 8);
  }
  return page.find(spelt) != std::string_view::npos;
}

}  // namespace vantorel::test

// The script runtime's TextStream opened on a 300 MB file and ten characters read (OpenTextFile,
// Read(10), Close, through the late-bound calls a script makes), against ten bytes read with plain
// open(), read() and close(). The whole file read and decoded, as the stream once did when it was
// opened, is timed beside them for comparison. The peak resident set of one open and Read(10) is
// printed apart from the timing runs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "memory_use.hpp"
#include "platform/automation/class_factory.hpp"
#include "platform/automation/variant_convert.hpp"
#include "platform/fs/files.hpp"
#include "platform/text/code_page.hpp"
#include "platform/text/unicode.hpp"
#include "ratio.hpp"

namespace vantorel {
namespace {

constexpr std::uintmax_t kFileBytes = std::uintmax_t{300} << 20;

// A first line, then zeros to 300 MB; the file system keeps the zeros as a hole, so the file takes
// no room, but every byte of it is read like any other.
struct Fixture {
  std::filesystem::path folder;
  std::filesystem::path file;
  std::u16string path;

  Fixture() {
    char pattern[] = "/tmp/vantorel-bench-XXXXXX";
    folder = mkdtemp(pattern);
    file = folder / "large.txt";
    std::ofstream(file, std::ios::binary) << "first line\r\n";
    std::filesystem::resize_file(file, kFileBytes);
    path = fromUtf8(file.string());
  }
};

Fixture& fixture() {
  static Fixture* instance = new Fixture;
  return *instance;
}

Ref<Object> fileSystem() {
  return ClassFactory::instance().create(u"Scripting.FileSystemObject");
}

void BM_TextStreamRead10(benchmark::State& state) {
  const Fixture& f = fixture();
  const Ref<Object> fso = fileSystem();
  for (auto _ : state) {
    Ref<Object> stream(fso->call(u"OpenTextFile", {f.path, 1}).objectValue());
    Variant text = stream->call(u"Read", {10});
    stream->call(u"Close");
    benchmark::DoNotOptimize(text.stringValue().data());
  }
}
BENCHMARK(BM_TextStreamRead10)->Unit(benchmark::kMicrosecond);

void BM_PlainRead10(benchmark::State& state) {
  const Fixture& f = fixture();
  for (auto _ : state) {
    const int fd = ::open(f.file.c_str(), O_RDONLY | O_CLOEXEC);
    char bytes[10];
    benchmark::DoNotOptimize(::read(fd, bytes, sizeof bytes));
    ::close(fd);
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_PlainRead10)->Unit(benchmark::kMicrosecond);

// What opening the stream cost before it read as the calls ask: the whole file read and decoded.
void BM_WholeFileDecoded(benchmark::State& state) {
  const Fixture& f = fixture();
  for (auto _ : state) {
    std::u16string text = fromAnsi(*fs::readFile(f.path));
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_WholeFileDecoded)->Unit(benchmark::kMillisecond)->Iterations(2);

void reportMemory() {
  const Fixture& f = fixture();
  const Ref<Object> fso = fileSystem();
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";  // resets the peak resident set
  const std::size_t before = bench::statusKb("VmRSS:");
  Ref<Object> stream(fso->call(u"OpenTextFile", {f.path, 1}).objectValue());
  const std::u16string text = toString(stream->call(u"Read", {10}));
  const std::size_t peak = bench::statusKb("VmHWM:") - before;
  stream->call(u"Close");
  std::printf("Read(10) memory: file %.0f MB, peak resident set above the start %.2f MB (%s)\n",
              static_cast<double>(kFileBytes) / (1 << 20), static_cast<double>(peak) / 1024,
              text == u"first line" ? "text as written" : "WRONG TEXT");
}

}  // namespace
}  // namespace vantorel

int main(int argc, char** argv) {
  vantorel::setUpEngine();
  vantorel::reportMemory();
  const int rc =
      vantorel::bench::runWithRatios(argc, argv, {{"BM_TextStreamRead10", "BM_PlainRead10", 10.0}});
  std::error_code ec;
  std::filesystem::remove_all(vantorel::fixture().folder, ec);
  return rc;
}

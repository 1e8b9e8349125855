#include "shared/LineReader.h"

#include <algorithm>
#include <cstring>

#include "shared/LineEnds.h"

namespace brisvane {
namespace {

constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr char kEndOfFile = 26;  // Ctrl+Z
constexpr int kNoMark = LineReader::kNoWatchedMark;

bool Holds(const char* bytes, std::size_t count, int mark) {
  return mark != kNoMark && count > 0 && std::memchr(bytes, mark, count) != nullptr;
}

}  // namespace

std::size_t MemoryByteSource::ReadAt(std::uint64_t offset, char* buffer, std::size_t size) {
  if (offset >= bytes_.size()) return 0;
  const std::size_t count = std::min<std::uint64_t>(size, bytes_.size() - offset);
  std::memcpy(buffer, bytes_.data() + offset, count);
  return count;
}

LineReader::LineReader(ByteSource& source, const LineReaderOptions& options)
    : source_(source),
      options_(options),
      // Left as it comes but for the look-behind: a chunk is read before it is looked at, and the
      // bytes after it are set at each read.
      storage_(new char[kLookBehindBytes + std::max<std::size_t>(options.chunkBytes, 1) + kLineEndsTrailingBytes]),
      bufferOffset_(options.startOffset) {
  std::memset(storage_.get(), 0, kLookBehindBytes);
  data()[-1] = kLineFeed;  // the start offset begins a line
}

bool LineReader::Refill() {
  if (end_ > 0) {
    data()[-1] = data()[end_ - 1];
    bufferOffset_ += end_;
    begin_ = end_ = 0;
  }
  if (sourceEnded_) return false;
  const std::size_t wanted = std::max<std::size_t>(options_.chunkBytes, 1);
  std::size_t got = std::min(source_.ReadAt(bufferOffset_, data(), wanted), wanted);
  if (got == 0) sourceEnded_ = true;
  if (options_.endsAtCtrlZ) {
    const char* const stop = FindByte(data(), data() + got, kEndOfFile);
    if (stop != data() + got) {
      got = std::size_t(stop - data());
      sourceEnded_ = true;
      endedAtCtrlZ_ = true;
    }
  }
  end_ = got;
  std::memset(data() + end_, 0, kLineEndsTrailingBytes);
  return end_ > 0;
}

bool LineReader::Available() {
  if (begin_ < end_ || Refill()) return true;
  // An unterminated last line that was passed over is a line read all the same.
  if (!counted_) {
    counted_ = true;
    if (!IsLineBreak(data()[-1])) ++number_;
  }
  return false;
}

void LineReader::Keep(const char* bytes, std::size_t count, int watchedMark, SourceLine& line) {
  const std::size_t room = options_.keptBytes - std::min(options_.keptBytes, carry_.size());
  const std::size_t taken = std::min(count, room);
  carry_.append(bytes, taken);
  if (Holds(bytes + taken, count - taken, watchedMark)) line.markInCutPart = true;
}

bool LineReader::ReadLine(SourceLine& line, int watchedMark) {
  line.offset = bufferOffset_ + begin_;
  line.number = number_;
  line.markInCutPart = false;
  carry_.clear();
  std::uint64_t length = 0;
  bool spansChunks = false;
  for (;;) {
    const char* start = data() + begin_;
    const char* stop = FindLineBreak(start, data() + end_);
    const std::size_t count = std::size_t(stop - start);
    length += count;
    if (stop == data() + end_) {
      Keep(start, count, watchedMark, line);
      spansChunks = true;
      begin_ = end_;
      if (Refill()) continue;
      // The data ended inside this line: it is the last one.
      counted_ = true;
      line.text = carry_;
      line.cut = length > options_.keptBytes || (options_.sourceIsCut && !endedAtCtrlZ_);
      ++number_;
      return true;
    }
    if (spansChunks) {
      Keep(start, count, watchedMark, line);
      line.text = carry_;
    } else {
      const std::size_t kept = std::min(count, options_.keptBytes);
      line.text = std::string_view(start, kept);
      if (Holds(start + kept, count - kept, watchedMark)) line.markInCutPart = true;
    }
    line.cut = length > options_.keptBytes;
    begin_ += count + 1;
    ++number_;
    return true;
  }
}

bool LineReader::Next(SourceLine& line, int watchedMark) {
  if (!Available()) return false;
  // The LF of a CR LF whose CR ended the last line.
  if (data()[begin_] == kLineFeed && Before(begin_) == kCarriageReturn) {
    ++begin_;
    if (!Available()) return false;
  }
  return ReadLine(line, watchedMark);
}

bool LineReader::NextBeginningWith(char mark, SourceLine& line) {
  while (Available()) {
    std::uint64_t lineEnds = 0;
    const char* const found = FindLineBeginningWith(data() + begin_, data() + end_, mark, lineEnds);
    number_ += std::int64_t(lineEnds);
    begin_ = std::size_t(found - data());
    if (begin_ < end_) return ReadLine(line, static_cast<unsigned char>(mark));
  }
  return false;
}

std::vector<std::string> SplitLines(std::string_view text, std::size_t keptBytes) {
  MemoryByteSource source(text);
  LineReaderOptions options;
  options.keptBytes = keptBytes;
  options.chunkBytes = text.size();  // one read: no line spans two chunks
  options.endsAtCtrlZ = false;
  LineReader reader(source, options);
  std::vector<std::string> lines;
  SourceLine line;
  while (reader.Next(line)) lines.emplace_back(line.text);
  return lines;
}

}  // namespace brisvane

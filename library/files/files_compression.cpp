// Files.Compress and Files.Decompress: single files as bare zlib streams.
#include <zlib.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/errors.h"
#include "base/text.h"
#include "library/files/files.h"
#include "platform/file_identity.h"
#include "platform/input_file.h"
#include "platform/output_file.h"

namespace tessaly {
namespace {

constexpr size_t kStreamBufferSize = 65536;  // the wrappers' buffers, both directions
constexpr size_t kCompressPiece = 61440;     // what Compress hands the compressing stream at once
constexpr size_t kRestorePiece = 8192;       // what Decompress asks the decompressing stream for

std::string ZlibText(int code) {
  switch (code) {
    case Z_NEED_DICT:
      return "need dictionary";
    case Z_ERRNO:
      return "file error";
    case Z_STREAM_ERROR:
      return "stream error";
    case Z_DATA_ERROR:
      return "data error";
    case Z_MEM_ERROR:
      return "insufficient memory";
    case Z_BUF_ERROR:
      return "buffer error";
    case Z_VERSION_ERROR:
      return "incompatible version";
    default:
      return "zlib error " + std::to_string(code);
  }
}

int Check(int code) {
  if (code < 0) throw Error(ZlibText(code));
  return code;
}

// Deflates everything written to it into `out`, collecting output in a 64 KiB buffer.
class CompressingStream {
 public:
  explicit CompressingStream(platform::OutputFile& out) : out_(out) {
    Check(deflateInit2(&z_, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY));
    ResetOutput();
  }
  // Releasing the stream still finishes it, as after a failure, so the output is as complete
  // as the input that came before; a failure while finishing then has nowhere to go.
  ~CompressingStream() {
    if (!finished_) {
      try {
        Finish();
      } catch (...) {
      }
    }
    deflateEnd(&z_);
  }
  CompressingStream(const CompressingStream&) = delete;
  CompressingStream& operator=(const CompressingStream&) = delete;

  void Write(const unsigned char* data, size_t size) {
    z_.next_in = const_cast<unsigned char*>(data);
    z_.avail_in = static_cast<uInt>(size);
    while (z_.avail_in > 0) {
      Check(deflate(&z_, Z_NO_FLUSH));
      if (z_.avail_out == 0) Flush();
    }
  }

  void Finish() {
    finished_ = true;
    z_.next_in = nullptr;
    z_.avail_in = 0;
    while (Check(deflate(&z_, Z_FINISH)) != Z_STREAM_END) Flush();
    Flush();
  }

 private:
  void Flush() {
    out_.Write(buffer_, kStreamBufferSize - z_.avail_out);
    ResetOutput();
  }
  void ResetOutput() {
    z_.next_out = buffer_;
    z_.avail_out = kStreamBufferSize;
  }

  platform::OutputFile& out_;
  z_stream z_{};
  unsigned char buffer_[kStreamBufferSize];
  bool finished_ = false;
};

// Inflates a zlib stream read from `in` in 64 KiB blocks. Bytes after the stream are never
// restored as data.
class DecompressingStream {
 public:
  explicit DecompressingStream(platform::InputFile& in) : in_(in) { Check(inflateInit(&z_)); }
  ~DecompressingStream() { inflateEnd(&z_); }
  DecompressingStream(const DecompressingStream&) = delete;
  DecompressingStream& operator=(const DecompressingStream&) = delete;

  // Up to `size` restored bytes; 0 once the stream has ended. A failure after some bytes of
  // this piece were restored is raised by the next call, so the caller keeps those bytes.
  size_t Read(unsigned char* into, size_t size) {
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    z_.next_out = into;
    z_.avail_out = static_cast<uInt>(size);
    try {
      while (!ended_ && z_.avail_out > 0) {
        if (z_.avail_in == 0) {
          z_.next_in = buffer_;
          z_.avail_in = static_cast<uInt>(in_.Read(buffer_, kStreamBufferSize));
          // A cut-short stream would otherwise pass for a complete one.
          if (z_.avail_in == 0) throw Error("unexpected end of file");
        }
        const int code = inflate(&z_, Z_NO_FLUSH);
        // No dictionary is ever supplied; waiting for one would never end.
        if (code == Z_NEED_DICT) throw Error(ZlibText(code));
        ended_ = Check(code) == Z_STREAM_END;
      }
    } catch (...) {
      if (z_.avail_out == size) throw;
      failure_ = std::current_exception();
    }
    return size - z_.avail_out;
  }

 private:
  std::exception_ptr failure_;
  platform::InputFile& in_;
  z_stream z_{};
  unsigned char buffer_[kStreamBufferSize];
  bool ended_ = false;
};

// Creating the destination truncates it: were it the source itself (under another spelling or a
// link), the data would be gone before a byte was read. Windows refuses it through the source's
// deny-write sharing; this gives every system the same clear answer.
void RefuseSameFile(const std::string& source, const std::string& dest) {
  if (platform::SameFile(text::Utf8ToPath(source), text::Utf8ToPath(dest)))
    throw Error("Source and destination are the same file");
}

void CompressFile(const std::string& source, const std::string& dest) {
  platform::InputFile in(text::Utf8ToPath(source), platform::InputFile::Access::kReadDenyWrite);
  RefuseSameFile(source, dest);
  platform::OutputFile out(text::Utf8ToPath(dest));
  {
    CompressingStream deflater(out);
    auto piece = std::make_unique<unsigned char[]>(kCompressPiece);
    while (const size_t got = in.Read(piece.get(), kCompressPiece))
      deflater.Write(piece.get(), got);
    deflater.Finish();
  }
  out.Close();
}

void DecompressFile(const std::string& source, const std::string& dest) {
  platform::InputFile in(text::Utf8ToPath(source), platform::InputFile::Access::kReadDenyWrite);
  RefuseSameFile(source, dest);
  platform::OutputFile out(text::Utf8ToPath(dest));
  {
    DecompressingStream inflater(in);
    // Restored pieces are collected and written 64 KiB at a time: one write per 8 KiB piece
    // cost more system time than the inflating itself saved.
    auto pending = std::make_unique<unsigned char[]>(kStreamBufferSize);
    size_t filled = 0;
    try {
      while (const size_t got = inflater.Read(pending.get() + filled,
                                              std::min(kRestorePiece, kStreamBufferSize - filled))) {
        filled += got;
        if (filled == kStreamBufferSize) {
          out.Write(pending.get(), filled);
          filled = 0;
        }
      }
    } catch (const std::exception&) {
      // The destination keeps everything restored before the failure.
      out.Write(pending.get(), filled);
      throw;
    }
    out.Write(pending.get(), filled);
  }
  out.Close();
}

}  // namespace

bool Files::Compress(const std::string& ASource, const std::string& ADest) {
  try {
    CompressFile(ASource, ADest);
  } catch (const std::exception& e) {
    throw Error(std::string("Files.Compress() - ") + e.what());
  }
  return true;
}

bool Files::Decompress(const std::string& ASource, const std::string& ADest) {
  try {
    DecompressFile(ASource, ADest);
  } catch (const std::exception& e) {
    throw Error(std::string("Files.Decompress() - ") + e.what());
  }
  return true;
}

}  // namespace tessaly

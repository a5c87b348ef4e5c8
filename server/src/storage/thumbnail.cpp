#include "storage/thumbnail.hpp"

#include <sodium.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

// libjpeg's header expects these to be declared first.
#include <jpeglib.h>
#include <png.h>

namespace brisklane::storage {

namespace {

// Pictures beyond these would cost too much memory or time on the request's thread. JPEG is
// decoded at up to an eighth of its size, so it may be larger.
constexpr std::uint64_t kMaxJpegPixels = 120'000'000;
constexpr std::uint64_t kMaxPngPixels = 16'000'000;
constexpr int kJpegQuality = 75;

struct Rgb {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;  // 3 bytes per pixel, rows top to bottom
};

// libjpeg reports errors by calling error_exit, which must not return.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf resume;
};

void on_jpeg_error(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->resume, 1);
}

void ignore_jpeg_message(j_common_ptr) {}

// No object with a destructor may begin its life between setjmp and the end of the decoding:
// a longjmp would skip it.
bool decode_jpeg(std::FILE* in, Rgb& out) {
  jpeg_decompress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = on_jpeg_error;
  error.manager.output_message = ignore_jpeg_message;
  if (setjmp(error.resume)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, in);
  jpeg_read_header(&info, TRUE);
  if (static_cast<std::uint64_t>(info.image_width) * info.image_height > kMaxJpegPixels) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // The decoder can scale by 1/2, 1/4 or 1/8 almost for free: the largest step that still
  // leaves at least a thumbnail's size.
  unsigned longer = std::max(info.image_width, info.image_height);
  unsigned denominator = 1;
  while (denominator < 8 && longer / (denominator * 2) >= kThumbnailSide) denominator *= 2;
  info.scale_num = 1;
  info.scale_denom = denominator;
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row =
        out.pixels.data() + static_cast<std::size_t>(info.output_scanline) * out.width * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

bool decode_png(std::FILE* in, Rgb& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_stdio(&image, in)) return false;
  if (static_cast<std::uint64_t>(image.width) * image.height > kMaxPngPixels) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  // Transparency is laid over white, as the files screen's light cards show it.
  png_color white{255, 255, 255};
  if (!png_image_finish_read(&image, &white, out.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

// Averages the source pixels that fall into each target pixel.
Rgb scale_to_fit(const Rgb& source) {
  int longer = std::max(source.width, source.height);
  if (longer <= kThumbnailSide) return source;
  Rgb target;
  target.width = std::max(1, source.width * kThumbnailSide / longer);
  target.height = std::max(1, source.height * kThumbnailSide / longer);
  target.pixels.resize(static_cast<std::size_t>(target.width) * target.height * 3);
  for (int y = 0; y < target.height; ++y) {
    int y0 = y * source.height / target.height;
    int y1 = std::max(y0 + 1, (y + 1) * source.height / target.height);
    for (int x = 0; x < target.width; ++x) {
      int x0 = x * source.width / target.width;
      int x1 = std::max(x0 + 1, (x + 1) * source.width / target.width);
      unsigned long sum[3] = {0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 3; ++c)
            sum[c] += source.pixels[(static_cast<std::size_t>(sy) * source.width + sx) * 3 + c];
      unsigned long count =
          static_cast<unsigned long>(y1 - y0) * static_cast<unsigned long>(x1 - x0);
      for (int c = 0; c < 3; ++c)
        target.pixels[(static_cast<std::size_t>(y) * target.width + x) * 3 + c] =
            static_cast<unsigned char>(sum[c] / count);
    }
  }
  return target;
}

std::optional<std::string> encode_jpeg(const Rgb& picture) {
  jpeg_compress_struct info{};
  JpegError error{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = on_jpeg_error;
  error.manager.output_message = ignore_jpeg_message;
  if (setjmp(error.resume)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return std::nullopt;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(picture.width);
  info.image_height = static_cast<JDIMENSION>(picture.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, kJpegQuality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    auto* row = const_cast<JSAMPLE*>(
        picture.pixels.data() + static_cast<std::size_t>(info.next_scanline) * picture.width * 3);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string encoded(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(encoded.data(), encoded.size(), buffer, size, sodium_base64_VARIANT_ORIGINAL);
  std::free(buffer);
  encoded.resize(encoded.size() - 1);  // the terminating zero
  return "data:image/jpeg;base64," + encoded;
}

}  // namespace

std::optional<std::string> make_thumbnail(const std::filesystem::path& file,
                                          std::string_view content_type) {
  bool jpeg = content_type == "image/jpeg";
  if (!jpeg && content_type != "image/png") return std::nullopt;
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return std::nullopt;
  Rgb picture;
  bool decoded = jpeg ? decode_jpeg(in, picture) : decode_png(in, picture);
  std::fclose(in);
  if (!decoded || picture.width <= 0 || picture.height <= 0) return std::nullopt;
  return encode_jpeg(scale_to_fit(picture));
}

}  // namespace brisklane::storage

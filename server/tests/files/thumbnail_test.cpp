// Thumbnails the service makes of stored pictures: their size, and that what is not a picture it
// can read gives none rather than a failure.
#include <gtest/gtest.h>
#include <png.h>
#include <sodium.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include <jpeglib.h>

#include "storage/thumbnail.hpp"

using namespace brisklane::storage;
namespace fs = std::filesystem;

namespace {

// Each test writes its pictures into a temporary folder named after the process id, and the folder
// is removed after the test.
class Thumbnails : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("thumbnails-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Writes the bytes as given, in binary, so the truncated and fake files reach the decoder
  // unchanged.
  fs::path write(const std::string& name, const std::string& bytes) const {
    fs::path file = folder_ / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

  // A half-transparent red picture.
  fs::path png(int width, int height) const {
    fs::path file =
        folder_ / ("picture-" + std::to_string(width) + "x" + std::to_string(height) + ".png");
    // The buffer starts zeroed, so green and blue stay 0; only red (255) and alpha (128) are set,
    // every 4 bytes.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
      rgba[i] = 255;
      rgba[i + 3] = 128;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    EXPECT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, rgba.data(), 0, nullptr));
    return file;
  }

  // Writes a baseline JPEG of one flat grey with libjpeg defaults. The error manager is set before
  // the compressor is created, as libjpeg requires.
  fs::path jpeg(int width, int height) const {
    fs::path file =
        folder_ / ("picture-" + std::to_string(width) + "x" + std::to_string(height) + ".jpg");
    std::FILE* out = std::fopen(file.c_str(), "wb");
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3, 200);
    // All rows share one buffer of value 200, written a scanline at a time until next_scanline
    // reaches the height.
    while (info.next_scanline < info.image_height) {
      JSAMPROW rows[] = {row.data()};
      jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
    return file;
  }

  fs::path folder_;
};

// The width and height in the JPEG behind a data address, read from its frame header.
std::pair<int, int> jpeg_size(const std::string& address) {
  const std::string prefix = "data:image/jpeg;base64,";
  EXPECT_EQ(address.rfind(prefix, 0), 0u);
  std::string encoded = address.substr(prefix.size());
  // Base64 decodes to fewer bytes than its text, so the encoded length is always room enough.
  std::vector<unsigned char> bytes(encoded.size());
  std::size_t length = 0;
  EXPECT_EQ(sodium_base642bin(bytes.data(), bytes.size(), encoded.data(), encoded.size(), nullptr,
                              &length, nullptr, sodium_base64_VARIANT_ORIGINAL),
            0);
  // Looks for the baseline frame marker. After it come a two-byte length and a precision byte,
  // then height and width, both big-endian. So for a 320 × 160 image, bytes i+7 and i+8 are 0x01
  // 0x40, and the pair returned is {width, height}.
  for (std::size_t i = 0; i + 8 < length; ++i)
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0)
      return {bytes[i + 7] << 8 | bytes[i + 8], bytes[i + 5] << 8 | bytes[i + 6]};
  // With no such marker the pair is {0, 0}, which no case expects, so the size check fails.
  return {0, 0};
}

// A PNG that only claims to be `width` × `height`: its header and nothing else.
std::string png_header(std::uint32_t width, std::uint32_t height) {
  // The chunk data is the width and height as four big-endian bytes each, then five fixed bytes.
  std::string chunk = "IHDR";
  for (std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>(v >> shift & 0xFF);
  chunk += std::string("\x08\x06\x00\x00\x00", 5);
  // The CRC covers the chunk type and data, 17 bytes, and is appended big-endian after them.
  auto crc =
      crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(chunk.size()));
  std::string png = "\x89PNG\r\n\x1a\n";
  // The length field, 13, counts only the data: 4 + 4 + 5 bytes.
  png += std::string("\x00\x00\x00\x0d", 4) + chunk;
  for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>(crc >> shift & 0xFF);
  return png;
}

}  // namespace

TEST_F(Thumbnails, PicturesShrinkToFitKeepingTheirShape) {
  struct Case {
    fs::path file;
    const char* type;
    std::pair<int, int> size;
  };
  // In the cases, the longer side is brought down to 320 and the shape kept: 1000 × 500 gives 320
  // × 160, 600 × 2400 gives 80 × 320, and 100 × 60 is left as it is.
  const Case cases[] = {
      {png(1000, 500), "image/png", {320, 160}},
      {jpeg(600, 2400), "image/jpeg", {80, 320}},  // decoded at a quarter, then averaged
      {jpeg(100, 60), "image/jpeg", {100, 60}},    // small enough already
  };
  for (const auto& c : cases) {
    auto thumbnail = make_thumbnail(c.file, c.type);
    ASSERT_TRUE(thumbnail) << c.file;
    EXPECT_EQ(jpeg_size(*thumbnail), c.size) << c.file;
  }
}

TEST_F(Thumbnails, WhatCannotBeReadAsAPictureGivesNone) {
  fs::path picture = png(40, 40);
  // The declared type is what counts: a readable PNG declared as image/webp still gives none.
  EXPECT_FALSE(make_thumbnail(picture, "image/webp"));  // a type it does not decode
  EXPECT_FALSE(make_thumbnail(write("text.png", "not a picture"), "image/png"));
  EXPECT_FALSE(make_thumbnail(write("text.jpg", "not a picture"), "image/jpeg"));
  // A missing file gives none rather than an exception.
  EXPECT_FALSE(make_thumbnail(folder_ / "missing.png", "image/png"));
  // Claims 40000 × 40000: refused before anything that size is allocated.
  EXPECT_FALSE(make_thumbnail(write("huge.png", png_header(40000, 40000)), "image/png"));
  // Cut off half-way: whatever is made of it, nothing fails.
  std::ifstream in(jpeg(400, 400), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // The result is not checked; the test only requires that a truncated JPEG neither throws nor
  // crashes.
  make_thumbnail(write("cut.jpg", bytes.substr(0, bytes.size() / 2)), "image/jpeg");
}

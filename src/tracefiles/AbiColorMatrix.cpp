// AbiColorMatrix.cpp: directory walk relative to the header's position, and the inverse.
#include "tracefiles/AbiColorMatrix.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/FileIO.h"
#include "tracefiles/Abidata.h"

ClMatrix<float> InvertMatrix(const ClMatrix<float>& matrix) {
  const int n = matrix.RowCount();
  if (n != matrix.ColCount()) throw XMatrixComputeError();
  // [M | I] in double, so a 16-bit multicomponent matrix inverts to float precision.
  std::vector<std::vector<double>> a(size_t(n), std::vector<double>(size_t(2 * n), 0.0));
  double largest = 0;
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      a[r][c] = matrix.At(r, c);
      largest = std::max(largest, std::fabs(a[r][c]));
    }
    a[r][n + r] = 1.0;
  }
  // A pivot this small relative to the matrix is rounding noise of a singular matrix.
  const double tiny = largest * 1e-12;
  for (int i = 0; i < n; ++i) {
    int best = i;
    for (int r = i + 1; r < n; ++r)
      if (std::fabs(a[r][i]) > std::fabs(a[best][i])) best = r;
    // The negated test also refuses NaN.
    if (!(std::fabs(a[best][i]) > tiny)) throw XMatrixComputeError();
    std::swap(a[i], a[best]);
    const double pivot = a[i][i];
    for (double& v : a[i]) v /= pivot;
    for (int r = 0; r < n; ++r) {
      if (r == i || a[r][i] == 0.0) continue;
      const double f = a[r][i];
      for (int c = 0; c < 2 * n; ++c) a[r][c] -= f * a[i][c];
    }
  }
  ClMatrix<float> inverse(n, n);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) inverse.At(r, c) = static_cast<float>(a[r][n + c]);
  return inverse;
}

namespace {

// n when count is n x n, else -1.
int SquareSide(uint32_t count) {
  auto n = static_cast<int64_t>(std::llround(std::sqrt(static_cast<double>(count))));
  return (n > 0 && n * n == int64_t(count)) ? static_cast<int>(n) : -1;
}

}  // namespace

bool ReadAbiColorMatrix(const std::string& path, ClMatrix<float>& out) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!FileIO::ReadAll(path, bytes, error)) return false;
  return ReadAbiColorMatrix(bytes, out);
}

namespace {

// The values a matrix record claims are all in the record and in the file, checked before
// anything is allocated for them; why says otherwise.
bool MatrixValuesPresent(const ClByteReader& file, const St_ABIRecord& rec, uint64_t cells, uint64_t width,
                         std::string& why) {
  const std::string tag(rec.tag, 4);
  uint64_t bytes = 0;
  if (!ClByteReader::CheckedMul(cells, width, bytes) || bytes > rec.dataSize) {
    why = "its " + tag + " record claims " + std::to_string(cells) + " values, more than the record's " +
          std::to_string(rec.dataSize) + " bytes hold";
    return false;
  }
  if (rec.dataSize > 4 && !file.CanReadAt(rec.dataOffset, cells, width)) {
    why = "its " + tag + " record claims " + std::to_string(bytes) + " bytes at offset " +
          std::to_string(rec.dataOffset) + ", past the end of the file";
    return false;
  }
  return true;
}

}  // namespace

bool ReadAbiColorMatrix(std::span<const uint8_t> bytes, ClMatrix<float>& out, std::string* why) {
  std::string refused = "no colour matrix found (not an ABI file with a matrix)";
  const auto fail = [&] {
    if (why) *why = refused;
    return false;
  };
  size_t base = 0;
  while (base + 4 <= bytes.size() && std::memcmp(bytes.data() + base, "ABIF", 4) != 0) base += 16;
  if (base + 4 > bytes.size()) return fail();

  // Offsets inside the file are counted from the header.
  ClByteReader file(bytes.data() + base, bytes.size() - base, En_ByteOrder::Big);
  file.Seek(18);
  const uint32_t count = file.U32();
  file.Seek(26);
  const uint64_t dirOffset = file.U32();
  if (file.Failed()) return fail();

  ClMatrix<float> raw, multi;
  for (uint64_t i = 0; i < count; ++i) {
    uint64_t at = dirOffset + St_ABIRecord::kSize * i;
    if (at >= file.Size()) break;
    St_ABIRecord rec = ReadAbiRecord(file, at);
    const bool isRaw = rec.TagIs("MRAW");
    if (!isRaw && !rec.TagIs("MTRX")) continue;
    const int n = SquareSide(rec.elementCount);
    if (n < 0) continue;
    const size_t cells = size_t(n) * size_t(n);
    if (!MatrixValuesPresent(file, rec, cells, isRaw ? 4 : 2, refused)) continue;
    // A colour matrix is dyes x dyes; beyond the dyes a trace file may hold, its inverse
    // would cost the cube of the side for nothing an instrument writes.
    if (n > kMaxAbiDyeCount) {
      refused = "its " + std::string(rec.tag, 4) + " record is a " + std::to_string(n) + " x " + std::to_string(n) +
                " matrix, more than the " + std::to_string(kMaxAbiDyeCount) + " dyes a trace file may hold";
      continue;
    }
    if (isRaw) {
      std::vector<float> v(cells);
      if (ReadAbiFloats(file, rec, v.data(), int(cells)) != int(cells)) continue;
      raw.Resize(n, n);
      for (size_t k = 0; k < cells; ++k) raw.At(int(k) / n, int(k) % n) = v[k];
    } else {
      std::vector<int16_t> v(cells);
      if (ReadAbiShorts(file, rec, v.data(), int(cells)) != int(cells)) continue;
      multi.Resize(n, n);
      for (size_t k = 0; k < cells; ++k) multi.At(int(k) / n, int(k) % n) = v[k];
    }
  }

  if (raw.RowCount() > 0) {
    out = raw;
  } else if (multi.RowCount() > 0) {
    ClMatrix<float> inverse = InvertMatrix(multi);
    for (int r = 0; r < inverse.RowCount(); ++r) {
      float largest = 0;
      for (int c = 0; c < inverse.ColCount(); ++c) largest = std::max(largest, std::fabs(inverse.At(r, c)));
      if (largest == 0) continue;
      for (int c = 0; c < inverse.ColCount(); ++c) inverse.At(r, c) /= largest;
    }
    out = std::move(inverse);
  } else {
    // Nothing found: a matrix the caller had in out does not count as read.
    return fail();
  }
  return out.RowCount() > 0 && out.ColCount() > 0;
}

// SampleReportPageImagesTest.cpp: the printed sample report of a 96-sample plate (the eleven
// processed Identifiler 3100 runs repeated), every page painted to an image and its pixels
// compared with the checksums stored here, so that work on the report's speed cannot change a
// single pixel of what it prints. The tests' fixed font set makes the pixels the same on every
// machine. A page that differs is written under <build>/screenshots/sample_report_pages, with
// the new checksums beside it, to be looked at before the list here is renewed.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QImage>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/ClFragConfig.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "printing/TReportPrintForm.h"
#include "printing/support/ReportPlate.h"
#include "ui/qt/report_targets.h"
#include "ui/qt/report_text_metrics.h"
#include "testsupport/ui/headless/fake_services.h"
#include "testsupport/ui/screenshot.h"

namespace sample_report_page_images {

using reportplate::kPlateSamples;
using reportplate::Plate;
constexpr double kDpi = 150;

std::string Checksum(const QImage& image) {
  QCryptographicHash hash(QCryptographicHash::Md5);
  hash.addData(QByteArrayView(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
  return hash.result().toHex().left(16).toStdString();
}

// Page n (from 1) at index n - 1.
const char* const kPageChecksums[] = {
    "489c2dcac61aa6e2", "f8a8499be597bbfc", "7a435f978b40f66c", "d6dfbc3a1f395b77", "5e118828b86f6c2e",
    "29cafd6e72b293a9", "0f1238568dfeddec", "0b192f6d9afa6a6d", "360ab2e5663dfcff", "c395ce9bb684d220",
    "565ff34356699d0d", "038d8a6456ab9ede", "a5f6628d79687031", "56df2aea0fdf9d04", "518b51178eb6baf7",
    "2f6552414081ce3f", "f38ea618deca4740", "9d3249cae211dc64", "4c58dc06429a2185", "96a3c13684f89806",
    "dc3205ad24f9c6a3", "ef44280454b4f0a2", "55e37702d653412f", "fe54eb18154154b9", "9118393df4fc1b02",
    "8985a1c2c9fe45bf", "dddc8f7acc80db83", "5efd0e21bf4287cb", "375ec40f146f3988", "56111cbfec05dc3a",
    "1f9c9eafee77ba64", "7d46d4242227af94", "6ed048a9af9ab183", "a9df6058598b42fc", "b683117bc7461a3e",
    "3aa7b60ab9a38ffc", "879927930a16146b", "6f7943bd39b6fcf3", "e1275b81e192f0eb", "3abec32da19ca2a8",
    "60ffb5806ef9722a", "d21c3a35a816f655", "d9e74da2558d42b4", "41786bb5ecda5664", "2975d83210862888",
    "e8e53f9fa5436767", "3e52ff45ff288fdb", "60c5af0efdbb1a5f", "e92c97b7f0162003", "a42d6710d1b6064d",
    "d9b1c184a4431b32", "b2c42b16b1033873", "9143095665069287", "5c71ebf82f96ac5e", "52d50bdb6872fa9a",
    "89527c4ad1d3171a", "3a973ac50125e794", "d415a8d38c2d5525", "3992636588be71d2", "48bb07ac00ca786c",
    "6fa2e046c206ab48", "ceed0d2e2252c46f", "54014fb77998ac71", "4260d762e3429491", "7d20bb43d3e80475",
    "85903353cb99e8d9", "7ff4b110e16c9801", "e2334af90d6090dc", "cf6d6106d45830cd", "df6542073ea0527b",
    "a75e1aafcbd3eafe", "76c5d7eeb51be6f0", "bd9434e80bca20ea", "06b44bc0a6af71a4", "ea3994432515f128",
    "a04b4ffdabaf88bd", "e5e2e13ea46d1b5d", "64f57287654d70d7", "f62011ea122a347f", "098f1dc808ed7579",
    "4b1205a34920a5a8", "e15a1d9ae85bbbc0", "21ae3c3a63882dd8", "878ac2f8abe5c130", "4539492d4bb70a36",
    "d094bce534e2849f", "3b53ef544147a843", "f8f8ecdd5dedc319", "ab4e9f04d34afa99", "461ce7bf7e3bcb12",
    "4538f21452865846", "ef241e63f99b7d3f", "db7b1e91889e6ecf", "b184f7a4353301f0", "ee0cc9b609d77fd3",
    "9e71cdfddba29c29", "530da706b2390832", "d223b6c04066fffc", "f59bf6c2ca98eaf6", "46e2989ad7c70f81",
    "f81cb437da70345f", "e8c201e83c2e4259", "63c57f0b6c879f5e", "3da46426e56ced93", "bc5fd62316688967",
    "9e1ff1172d4ab8d7", "b865fb85ff36076a", "be058139aeb58a9f", "64ab6441975ff289", "fbd453b5f391218f",
    "052cdfc19d49ca62", "1c95451f4a0440c5", "972277a78876beaa", "a093894c307e92d5", "d3c34443af58aa37",
    "bc83d1f28ea78bba", "3db3376dc8da8e5b", "e0e8798971f75541", "14cb6dbb81cbe515", "71ab11ffa2888e0f",
    "91af0c68eae1c560", "c694d856d6ad0cc8", "0c6e37aad5ff090f", "f30ab7fcf4b79ac0", "0af86b45a9843895",
    "857613a2f3e58fd3", "4356de147d4dd43d", "b9e00bc22e5ad0f0", "c8ad4fb91322016f", "c00060ccf61c6f43",
    "09b1b4080f6c6430", "77a2f2e44d0e64db", "302b24600d91dd72", "4eca9cbb980f5ff8", "3fb6365920bfc846",
    "35461492964ab956", "44903f7c6fd35b5a", "29c54dd9c3816593", "95f62d0bacf23aa8", "5cc491dca18de2d7",
    "9960eee58b494408", "09d09313ed8bf056", "05f951af66e46e2b", "23bfadc77d6c18e0", "1972396e9b71a694",
    "f897b3dbaab6deab", "0586904fd7e30e4a", "84af48f65e3ae6f8", "99dd127f653bc1d7", "ec61f525770dcac7",
    "9c8eadeb9254a8eb", "efbd83d99a9c711d", "8c3becc7a7a1dc1d", "d2f4365177f2ed45", "99c534f6e9cf612a",
    "c3e7ba5a911b5938", "13da11e0ffa725ec", "038c66e1bfe691ab", "f89340196cf94832", "f06566acace34939",
    "6cc8d4f85c686e72", "73dcbca893c8e2a5", "9c15b37319f0320f", "394084e11a376b43", "1bff447fd1494d59",
    "317180f648e28fb3", "af986cd0f41f726f", "2694e7c6b41da0cc", "d9e623f88d97a09f", "9fae6c8d9cddb68b",
    "2d42ac5c6280e700", "5b721e8ce63d5989", "4e6a73827437f545", "2366d75ed2c734f7", "833c539c1cd9751b",
    "07ecb9bdfb8bcd9e", "469b985eb94a1dcb", "c44c389b710e01c0", "886a5250703ced63", "588e7f91942c8c6e",
    "353b729ff3d00194", "94eff7a95eca4bdc", "410a2f73a5cf11c1", "86829a9e5ba2a5d3", "ec0bf5a3afa84b51",
    "e731ad8f907db20b", "b88aef534b0f7e3c", "1107606bf28d11cd", "d211b9a9695ee313", "e0ac9de26c68e7b5",
    "c5c420357629ff5d", "0e536069b9c8a2bb", "1d1497571bf75972", "bcca736f6004bc49", "543171ee03384465",
    "3591a1577cdc6df3", "aff8dda4899f6647", "6a4058729069c2ac", "42e13db89c5cf78c", "eaaab3f82dd07e4d",
    "e4af2162283ab9f7", "eab3f86af2a0cbae", "c1b7e9cd55eeb191", "ebbdad68659da199", "287c13bbc248b9b7",
    "f4626840ee61c446", "6e89be68005e410e", "81c527eeb79ad907", "d99ca58c81f5ac30", "cf80471aaf252a5d",
    "50ad184df8d9f622", "a2098c8390ab38c7", "500d920f28b1f1a2", "fd137dd8957da73f", "599e9de6acd83c07",
    "a8bb32b709a7bb6a", "c530c92548ded048", "59a03cee02940bac", "ada4234c70a93866", "26a4c47e0d598539",
    "dd08a65373f36aab", "72b3d712df4e738c", "68d999d74484fff4", "4d9fbaae637c9b2c", "e4d36cfa3ce7dbe8",
    "c62faf2b436827b3", "ecff3887774eed60", "21a752c67d888ec6", "6745c68e5d69f60e",
};

}  // namespace sample_report_page_images

TEST(SampleReportPageImages, EveryPageOfThePlateReportPaintsItsStoredPixels) {
  using namespace sample_report_page_images;
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope(fakes.services());
  Plate plate;
  ASSERT_EQ(plate.samples.size(), size_t(kPlateSamples));
  const St_ReportPrintOption saved = ReportPrintOption;
  ReportPrintOption = St_ReportPrintOption{};
  ReportPrintOption.DyeCount = int16_t(plate.project.Samples.DyeCount);
  ReportPrintOption.Options.PrintRange = 1;
  ReportPrintOption.Options.IsPrintPrjComments = false;
  std::vector<ui::report::Page> pages;
  {
    TReportPrintForm form;
    ASSERT_TRUE(form.SetProject(&plate.project, &plate.samples));
    form.PrepareReport();
    pages = form.Form().QuickRep.run(ui::ReportTextMetrics());
  }
  ReportPrintOption = saved;

  const size_t stored = std::size(kPageChecksums);
  const std::string folder = ui::testing::screenshotDir() + "/sample_report_pages";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::vector<std::string> sums, differing;
  for (size_t i = 0; i < pages.size(); ++i) {
    const QImage image = ui::pageImage(pages[i], kDpi);
    sums.push_back(Checksum(image));
    if (i < stored && sums.back() == kPageChecksums[i]) continue;
    char name[32];
    std::snprintf(name, sizeof name, "page-%03zu", i + 1);
    differing.push_back(name);
    ui::testing::shotImage(image, std::string("sample_report_pages/") + name);
  }
  if (!differing.empty() || sums.size() != stored) {
    std::filesystem::create_directories(folder, ec);
    std::ofstream list(folder + "/checksums.txt");
    for (const std::string& s : sums) list << "    \"" + s + "\",\n";
  }
  EXPECT_EQ(sums.size(), stored) << "pages printed; new checksums in " << folder << "/checksums.txt";
  std::string names;
  for (const std::string& n : differing) names += " " + n;
  EXPECT_TRUE(differing.empty()) << differing.size() << " of " << sums.size()
                                 << " pages differ from their stored checksum; their images and the new checksums are in "
                                 << folder << ":" << names;
}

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
#include "ui/testing/headless/fake_services.h"
#include "ui/testing/screenshot.h"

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
    "fb6fd5e941c0a8da", "884796d7a30cdd0e", "7d2a8404589e945e", "bddb569e4f0b47a0", "5e118828b86f6c2e",
    "e5cc29fd4ba0ed00", "96c8cb05db3aafaa", "7444a3c3b480677f", "20795fc5296eab6d", "b562269681fa3bd2",
    "ca68d9b4b3cdec12", "37b2ee7bb9aeee3b", "359effda275a2fd1", "292965297a098ef5", "56752a341bb4afe7",
    "5e696da4595220d4", "51a5032dc186e20b", "039a2ae741629a3d", "41e28f08941dea00", "60cc2616139fefd6",
    "a2350a3f1c94bb1b", "9837c3f73a93d3df", "13ad44764f049950", "c02a8743a5bfbc3a", "ecc1d0f2f5cb27ee",
    "a86dc00280b6cf8f", "07cbcca7303c309b", "c27ff8dfcf85a86d", "b4cafc4a4bdc2038", "778c783ce7ea1202",
    "3c80cec82e322140", "231e3c299abe2ed4", "b2d3126bb4c40a87", "7bfe8384d145e935", "20e9cd9778439bad",
    "9db768814983c3d3", "61606fd9e151ad35", "c729aaf9beb24341", "b3a9a1d8e80fc3bd", "7e913330056f9c55",
    "0a66a96084a5ced8", "dc057d3160fafec3", "26ed4bfa806fefd4", "715eedd67ae4f562", "e10e0fd046c1aa09",
    "d21f219346248fe8", "f19ccb5d77189eb6", "5f06a7864bb06c8d", "9de620b8db76f39b", "ee040df121a6c623",
    "b82e318f887513bb", "95a25b16c07bbb06", "50c08b8b899fd669", "9c7726039ad764ad", "4903340659c3737c",
    "c4e8c625af122638", "1c26688b412b028b", "2f516ca5b2f50daf", "c4bf3d5f3680ace2", "ba8a44b306ccb078",
    "4824309efbf8c44b", "778d82b7639340e5", "06ea96cd436da057", "2ccae0356d1b5a8e", "b7d17bec7860b8ee",
    "41b45716225d4e33", "87a6e3984faa3fd6", "1201e447651c472d", "1ce6e80dacc1595b", "ff59a5fd312d9aaf",
    "ec3fc52b126c7c11", "bb1808756fcedf5a", "3d5e896a4c4cceaf", "31edceffc1d14384", "2e7099f23769a2f3",
    "87272b0d4888c8d1", "01eedf58b06c6af0", "3b6c24dc11d62843", "1eb59c520059f8aa", "c2fbacb68b227d7e",
    "be6a4b945d7697d5", "289ec1bf80cca583", "0c3b297054fea96b", "cc5c5316d2499043", "46b1c6dc0ceea87f",
    "7cac8a6f2143a668", "091d29811efc4e73", "fdad46025b4a9753", "a6567713f7230e2c", "07fe1a3edbd96e21",
    "05b64cf6ff579d47", "a05aec1a20f7623e", "12cc06a121ef576e", "a4dccc949f5ad327", "cf549e57be47ca78",
    "eafb8b359dc8666c", "dc969a4c008593af", "5cd0b1154bfec274", "4880514f04201630", "0eed85c8b3e1c8d0",
    "c96ae6dc51ff6399", "1af8a1153cd87a46", "dfde2a031e6d0eb5", "ed8295b55231cfd3", "4f37c442087922a1",
    "3bdeaf498c3ce055", "7da875d2763b1ad0", "23bb078e66875bc7", "8bd0b90b1680421c", "4af96c206a78508f",
    "9e5da405ece93ba7", "3523103734b73b95", "b80058f9aabac783", "894dca705a97e54f", "4806d6d163af0fcd",
    "c30965a2481901d9", "65d70b63847837f2", "cff26ce26d7e6c42", "9d84394f3b48b14c", "f113222dd9b57115",
    "d0bafebe8defa06d", "84d6916696a3e0f4", "6fb95dd5192fff2a", "92a0d29e334a2b5b", "366429fe8868f276",
    "272a4f02b5ee163a", "516403747644a966", "baeed34e77fe5ff2", "7daecf76b0d893a6", "1099f46e803ffcdc",
    "c9fe963ae3a8e1a0", "82213928f00b1260", "19ebfe0f8b380d6b", "0c8c02760d801641", "f0a8dc3c6b29b503",
    "375b06472c293d55", "419907a8c5bf0e5f", "b1f2a523bbcd0dd9", "183ab36219a424a9", "5eb3aa0922b1363e",
    "8427cd49c6207107", "3981e05ab3431026", "3377786526d0d8fc", "6945dd3fec4c669c", "36e74eefe420f2bc",
    "75652ce077fdeb78", "fecc176fc51b14dc", "7faec935019b7ddd", "85775811901d285c", "b720bf57d9821c12",
    "71170db117ce477c", "3dbde212db71bf16", "f87e43a825b1811a", "ee86b4d61952a4a3", "2f8586998097008f",
    "5eaabf7095241986", "38d3399144b75ede", "a25f1387850663bf", "408227985fd2b7c5", "bc45a4ebe9eadb24",
    "971af02bbdd127e6", "4e5a8c4724d36bf0", "6389557d0bc9ae30", "dd355c02ec2f8699", "91c0ea4cd16e4611",
    "00997d292b8bcf8b", "73f9e14c3c827f06", "135d8d1150c1caa4", "59b00901ffaf793e", "200f880b6af55f60",
    "a4120da455825c6f", "75b7dd5f1f016fcd", "52eca3fde7115c04", "ba16cb23e226c771", "088971bc6099ca4d",
    "32624b1ce805c82f", "6395d66c48048913", "ed14abe8cb29cf64", "d4d22ea2b4ecc0a9", "e60180652b7d3bd5",
    "785f132b85cc42d2", "5002418710299f1a", "5256783661915f24", "df2bacc2ff4461e8", "bd014cc3159fae1a",
    "4d2969c75f70f35d", "e61432730cfbafe2", "26e8a9b1b49ddef4", "4b7537d4f9842aa7", "648d3e69332da52d",
    "3fde0b8ae6317d3e", "4f2bb26c13aacc5e", "f572253c57e4f070", "0932cbf63a769965", "683c747aec09426c",
    "d9bfd3a5fb06e06a", "6c9ce29b5852dabf", "cb47554af6c90ab3", "f565b32098d2eb27", "fac0050c38f4efd0",
    "ba45bb5ab0c1f2a5", "96f3ec0c99b57ed8", "5992c2a6ec2cd846", "8e61e86f193c08a5", "c945a7804fd3e192",
    "6c342c4c899ae938", "de44686e04df7b18", "2aecb607613d3074", "244c2936615fefb5", "7b363b045d139524",
    "32ca30f21d03bf2e", "6fe5efab12a064bd", "a2ed49d6cfe72b86", "e89d34860f2bb586", "626a22dfce5274ef",
    "77318426e9032116", "8f520caa98a034b5", "5b33ba0854378c27", "13ea0551b3bf9703", "746ffe85ad6f8e8c",
    "e830de49a7d50d71", "a6e29ac58bd19822", "c8720f8df5bcd67d", "a04b7339a973a388", "19619de91670ab9e",
    "d479b9d8697f3939", "e475218b4e684903", "a5e0dc1c95493493", "6bf8aa1020a0cc79"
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

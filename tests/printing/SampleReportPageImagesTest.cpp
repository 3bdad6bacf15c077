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
    "389f670bf4e20590", "9ae81ab6ad51989d", "2b53b1af717e264c", "b396cff3e234443f", "5e118828b86f6c2e",
    "50cc2579c91d48f9", "1d56d2c47e0b30c5", "3312d0e408a68c25", "f839d9eb4bf78827", "0fd421a0ba65ea61",
    "ca68d9b4b3cdec12", "54805c20d92c4c3d", "c7470dac7c7e83dc", "01b6d32df9aba394", "b0864572ec4f0907",
    "10dad63aa617ad52", "58e7c3b0df20f248", "838c309ff7202110", "85ac4d3d7f6b0fb2", "e2eff2cc0312361e",
    "b6c750b52290d1dd", "9837c3f73a93d3df", "3e89425ebd51d6c8", "37bb2b93a5f74ba4", "8566cc2689d18aa6",
    "f60faff0179a301a", "c499821cb1bff713", "12e08345cbe3a644", "7967e0f1fb6b65cd", "0b2d45abe7b506dd",
    "3c2887ceb22ef06a", "c29fda93c3f7d313", "c14656b2bd30998b", "a2ef5deaf2c825a0", "129bee830824c164",
    "d73e160d27f9024e", "61606fd9e151ad35", "ae45db2d096ac200", "f42f494ad84db0bb", "9f5b704fb2ece81c",
    "37a11dce8e1a07db", "55e9d35c52756539", "df5e3ffda75c23aa", "64f870f95ece8be1", "87a254a9bdbc188c",
    "4dfc3d0302bf4c0c", "8e04bf8d651e7852", "5f06a7864bb06c8d", "0244b4a65afaf530", "f322faa729ac95db",
    "4b734d1bc8d14dd1", "d0311a24990808cb", "a19ecb897ec6be6e", "9ba9d83a44139109", "b0f6947b38ef6adc",
    "54623010ca8d8dd2", "6f3c36b3a911f3be", "db74c30cff511b2d", "844dfa66cc4d7316", "917bd613d27b5896",
    "6ea5ba4837c58f0d", "884598b6139feee5", "06ea96cd436da057", "5b212f3ea3ee25ae", "ca73dc5aa6b6a97e",
    "33ce637c7264de37", "b4d0cec8c952f7c0", "d06904eaff34b675", "3f612ca6d504bcc7", "22318b26f88a8e9c",
    "707dc49545d75157", "02303397d8e10a0c", "68f26eac0bab5afb", "31edceffc1d14384", "3f9b276bdaf8b8d6",
    "2bc979e9e9ffd095", "e859568eb7eaa3aa", "1d78e08e33d02713", "3940d6f2957259b9", "65fdca44ad5ee6b5",
    "55af75c7dfdcd611", "5fe95b272d173c52", "26bf974e0c65745a", "38ed1ee5be7f50c0", "953676a9ff38d569",
    "6160500479e653bc", "0d776341100a9e00", "7f551b6b020f3739", "a6567713f7230e2c", "da162fc309c70a61",
    "937f31b3c01b2724", "1b318359e441b5d0", "b0cc7135c8f1b4b1", "a77fc03b56fa2704", "a37363974035e3fe",
    "8b45ff471e7d0d4d", "0b36430fe32c44c0", "908b8bf1d8f91a32", "3a95222c55b408e7", "0eed85c8b3e1c8d0",
    "f395e28721b28e2d", "61955fc81cbf236b", "90ecd5ce33177cf4", "40f3cb1131896efb", "3eb11cf620779dfe",
    "b79fcacb63bd3575", "ce2bdaa0de76a404", "fa45640177955608", "a104e75e94a2fb81", "9feb7fb15917fa16",
    "36825f09aded3b7c", "bb5c0be81ebafaac", "f2d2acea7014b23a", "4ef779466e9cfc2b", "4806d6d163af0fcd",
    "6fdfe58f28e05d3e", "5424530be27dd6cd", "e5a271847872bd88", "d2bb22213beac0c7", "258c85ea1bac13e5",
    "9e91effccac55095", "e093a1ecb8f60f3a", "8f42db3990c52607", "e1b37e91fa2572b4", "908c81b40d352bff",
    "272a4f02b5ee163a", "dc218d8dfc69949a", "73fc7d72d631c7bd", "93b862bb5cae117b", "9702ed656947e41c",
    "ae2f0f2a46175057", "4c8fd76bff278ded", "4dc462c9df18a1aa", "4590aa6683fc22f2", "b07f3bc0398478b6",
    "12065355b8967bfe", "46dc68c80332abcb", "4071d0e680e55fae", "b6a551dc5a376008", "d837c7795e874bfe",
    "8427cd49c6207107", "e2df0ad242a63dd4", "cfba9fddac9471c7", "f45b1321c3712d4f", "85a482acb768ab6a",
    "a1db1c2ac714b720", "9726e7a5be47456b", "356fc0453909feb8", "1474221d9be56ec2", "764fd1f0811ea547",
    "eee8fdfe4a860454", "3dbde212db71bf16", "4686b585bb70daab", "10c352620d02dc50", "7fbef91a00e135d6",
    "1d22d4e3bbfb0eb7", "799d5df451da5b4a", "a3e5d8088871166a", "89e269abbae7288d", "65063590078a51f1",
    "c385cd030c2f66fb", "c2a2e923c981d6f5", "9945d61b83d38305", "b268f1d6d2049e80", "24d508377f8be779",
    "51fc950cb8f58efd", "73f9e14c3c827f06", "31f93a29388179f4", "ff95c28b7bec73cd", "ab1d519e58830ad0",
    "06a1dae6262a8a0b", "780ce7333bfb5f1b", "e0daba6ea5dd7142", "36169cf6a00c16a3", "02309e1e569a76ec",
    "4191d6a58241b67f", "db411d839640ebdf", "ed14abe8cb29cf64", "1c95e5c0029d7970", "f6211814b9d98cae",
    "695b9069129639a4", "5230f2571bff520e", "157b02560f0e457f", "1a4b969c458f2828", "0b0001edde422b1b",
    "cd02dec0e9559b33", "87a68fa0bd70bda2", "bc63c2f941979840", "9d938827da481644", "fa39ca1b2a1b6b26",
    "ecde2a53b1d6d0b7", "07f980a48a00d238", "f572253c57e4f070", "f1a51d5eb12e3262", "7fa90ce02e136d1a",
    "6e01825fc1a858ac", "de87d06f5f356e2c", "05aa9e11fb3a4c2c", "89229922a0afb3f7", "88062803d27b0c70",
    "4b85980ff899cb9f", "ff16b0b64bef19c7", "5dc310cca180f67d", "8e61e86f193c08a5", "f07615bf4416a82e",
    "01431d6e034c5fb8", "d127ab5b11a36555", "97d9426ac6dbe895", "47e5067f19795c4c", "382a2c983cc123d6",
    "d348f8b2d652998a", "4e058e9d22558832", "9cb302af1aeec54d", "4ddb443623d18f0c", "c7bb1843187c1d50",
    "e2eb7ff308613fd4", "32326bbdf31e89a0", "aea99153a7c13fcd", "13ea0551b3bf9703", "6ac9ad5c7827ba5d",
    "580236efcf7b7db5", "3a98e665182ef32b", "48ffec8416b18109", "dd37484b27e7ba9c", "57b6e135d58d34b1",
    "a3bcedaa512ea782", "2fa7d24b75aad5bd", "a6d047ebde3731d0", "a1e363eac59cb644",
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

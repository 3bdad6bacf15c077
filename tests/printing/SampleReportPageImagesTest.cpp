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
// Part of what the stored checksums stand for: another resolution gives images of another size,
// and the whole list would have to be renewed.
constexpr double kDpi = 150;

// Hashes the raw image memory and keeps the first 16 of the 32 hex digits of the MD5 sum, 64 bits,
// which is plenty to notice a changed page and keeps the list short. The bytes depend on the image
// format and the row layout as well as the colours, so a change of format alters the sums even
// when the page looks the same.
std::string Checksum(const QImage& image) {
  QCryptographicHash hash(QCryptographicHash::Md5);
  // The view does not copy the pixels; it is read within this call, while the image is alive.
  hash.addData(QByteArrayView(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
  return hash.result().toHex().left(16).toStdString();
}

// Page n (from 1) at index n - 1.
const char* const kPageChecksums[] = {
    "6451d72696cc4bba", "957e48900580deb2", "5b171eabcb1967db", "c93d6280b5795e44", "5e118828b86f6c2e",
    "918a90bbda7b8790", "fd3a3afd973e52e8", "719b58e48d2be0cf", "ee4d8be48fdf5f1a", "91459f8309c99438",
    "565ff34356699d0d", "40a3b105f546d26f", "3b3f4a5aefbe97ab", "5ee86d4c716244ec", "54ee076c23e4acb1",
    "ea7d4edf93472ef4", "0b2f9e260142f738", "3e8d8775ff8e4355", "14d0c9417eeda5ae", "d8fc4e26bee57404",
    "dc3205ad24f9c6a3", "ef44280454b4f0a2", "98dd0979d217f5fe", "194e574efc3c8c94", "a0347b89b0ee910f",
    "33ba56acfd53842a", "73b6e55a013a829b", "7fd04f0aee3c03aa", "f676bf0b7c189672", "a802ec847d05f9e3",
    "fb24a7364d6c2b45", "b7f756f0b8e02971", "0b8712255eb90213", "40ac44f27c63ba9f", "20628b8a3918176b",
    "9fd546c10288a508", "879927930a16146b", "d9fb8443c81f3c58", "9a8013e5d9da4307", "393c541094334bbf",
    "f535e8408cc3b1d9", "c91e7c7d93f6100e", "8b6ab8faa535b724", "732605fad33fc0f1", "9d78981c39bedaa1",
    "e9954d61c71adf7f", "3e52ff45ff288fdb", "60c5af0efdbb1a5f", "484f1b6cde66026a", "a4c5d2c64b6db582",
    "547e7654005ca0d5", "bf400e4b76742235", "454c11b2fed40cd4", "338fdfb586921243", "38ee6f40fa741bfb",
    "ca1407c06c943477", "ce3c4402f2f82103", "2778aca282297736", "a5452d6cbd3e5d31", "eb990ec3ac601f5b",
    "3061f431847109ae", "a7f2a48c0638909f", "54014fb77998ac71", "cd7446a510c8b23a", "0e492aec25ecc1b6",
    "be9de98dbe07fdbe", "b4a4881f9838d2fa", "ee77457f643156e9", "4ad2669c695e2afc", "dac6584266cdf5b7",
    "4132013a68346c37", "97e163101cae1dbd", "bd9434e80bca20ea", "06b44bc0a6af71a4", "9afc0f741f851fb3",
    "3c98f90c3500875c", "d8145b875c72d0e3", "a4b95797532a814c", "c0c39c1e9d8d02dd", "3f0d3495b40727a9",
    "9db85654d16627d6", "1af3670587f004da", "8aa08943bc767705", "5495e995444691ff", "4ab7031b83904c26",
    "eabe6138b9b650cc", "30aaff35bb8c254e", "518a45687677aa49", "ab4e9f04d34afa99", "b6d3ab82803e5d8d",
    "185156850988b3de", "b6b130a2b0162e25", "466d200875147d72", "eae2847fe5c486ab", "8019764bee80a45c",
    "4a41c3f798a2f1bb", "0092371b917adf6c", "e6764ad13e46653c", "f59bf6c2ca98eaf6", "46e2989ad7c70f81",
    "985ba1518a726cb7", "9e782b2a8cf71be1", "715db2b6cb561431", "1b30111955dfda5c", "880131a597f75a01",
    "a889bec239e46b8a", "d7a9f7d2f5f39094", "ca44b4515549083a", "fd8dffba7e7d438a", "7f7f9e3fc6b99f49",
    "c5742b6079f269d1", "3998e3facacb97f6", "ee2bfd2001d3dee0", "856d2a687c5b4d31", "d3c34443af58aa37",
    "2b24c143387ee05f", "ab54afff0fe58e8b", "51f96829ed5b3532", "d6b4d6090d137fde", "e37b00403266e6d2",
    "4d8d2f1bd43ad81c", "183ba69266663e64", "f27e83a19e854d19", "8fb063ceb9c9e8db", "0af86b45a9843895",
    "857613a2f3e58fd3", "e8f9cbbccca61514", "37582c5fca08026f", "bf81a5d078e59ebb", "0c65cb186a750ce1",
    "bda8b82b44497ada", "2f11287e365363f1", "14928269ff4c1bd0", "51982fed3dadc19e", "f1172387490e7a53",
    "a0d3e1ead61538e0", "2854db78d65bc00c", "91cd6e03c8a283b9", "70bd4363fd0ea160", "2b25ddbbb39b3e94",
    "9960eee58b494408", "456c8d89518b877c", "adf4fd1299e0d8a8", "4ddcbfecfab74ca9", "0ba47e60125f6d03",
    "2876fd3f712c2a76", "0411b773ce06ae6f", "48d5f75aad87cdda", "bb75a6681acd0387", "daa99c0d35fa4eed",
    "9c8eadeb9254a8eb", "efbd83d99a9c711d", "18873e5086ff210f", "cc5596586793c2fc", "08664f4fc878d079",
    "9eb86ae306918a61", "e375028bb7451e3e", "8345459a24428905", "36f1f58685cab2f0", "2a19c4e77c832363",
    "2024d0c5b739686b", "bca35715e645b0a4", "aa6e02878fa0ce37", "00ea28b301ff6495", "2a4c63bf00349351",
    "a9887cd269337816", "af986cd0f41f726f", "87111341049dc7cf", "64c52a3cd7a43a9c", "ac16b5838c4eabd2",
    "64f8878b9cc95582", "72b7c195e6377ab1", "eb858840a046ecd3", "cb2d5e102d02a228", "cfb24f8baa6a1cec",
    "22cc85f5e4ce4473", "469b985eb94a1dcb", "c44c389b710e01c0", "0e70ee2707f16814", "40ff3943dbe57e3c",
    "a146b4925fe4c5c3", "7228b11d17983df4", "28029df66c4dbae0", "1cd2ad89aa247457", "6a1bf97ee3f44248",
    "31c0b3eb7f1f3e55", "878682cf8986e31c", "a70c50b68d8bf309", "cc66ce4f82daf86e", "d06facff30583800",
    "00007fdf1d7a2596", "9bab39949da7cba2", "1d1497571bf75972", "bb645737578cce00", "d3b4d65fb8531707",
    "24b95c8065b2cff5", "c130ef7746ba2177", "34412ffc91a0d8fc", "3bb08a15c1ff560e", "d021cb1ccff9aa5e",
    "faf06d6fca56d32a", "3eb4d95e141ff4d7", "c1b7e9cd55eeb191", "ebbdad68659da199", "7620d0d1408ffafc",
    "f0c4f533a0dbc5cc", "76c010d7de69d3be", "34388c804d65b6f1", "70bc833d21a8772d", "0936c56769d0e638",
    "5233b66830c1c9f9", "eb22345f97447559", "f7b1ebc63eee00a5", "e00b0098220bae96", "4d0461fd3523ebfb",
    "2a10e58ef31b16c3", "2bb1cfb08c4cc880", "12310a830db198a4", "ada4234c70a93866", "02547f84fa06dc15",
    "9674b19b7d305ee4", "77720241c7137c72", "f481d8c960db3372", "8a7bea6cfb52c861", "57a8a9514fa99d38",
    "64f4708a231101a1", "eb573e3d1879e516", "a86133608b350c78", "6745c68e5d69f60e",
};

}  // namespace sample_report_page_images

TEST(SampleReportPageImages, EveryPageOfThePlateReportPaintsItsStoredPixels) {
  using namespace sample_report_page_images;
  // Services without a dialog runner are enough here, as the report form is driven directly, with
  // neither setup dialog nor preview.
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope(fakes.services());
  Plate plate;
  // Checked before the slow part: a plate of another size would make nearly all later pages differ
  // and hide the real cause.
  ASSERT_EQ(plate.samples.size(), size_t(kPlateSamples));
  const St_ReportPrintOption saved = ReportPrintOption;
  // The option record is program-wide and may hold what an earlier test left. It is reset to
  // defaults, then given the few values this report needs, before the form is built. The stored
  // checksums belong to these options, so changing one of them means renewing the list.
  ReportPrintOption = St_ReportPrintOption{};
  ReportPrintOption.DyeCount = int16_t(plate.project.Samples.DyeCount);
  ReportPrintOption.Options.PrintRange = 1;
  ReportPrintOption.Options.IsPrintPrjComments = false;
  // Declared outside the block because the pages are painted after the form that produced them has
  // been destroyed.
  std::vector<ui::report::Page> pages;
  {
    TReportPrintForm form;
    // The order is fixed: the project and its samples first, then PrepareReport, then the run that
    // lays out the pages.
    ASSERT_TRUE(form.SetProject(&plate.project, &plate.samples));
    form.PrepareReport();
    // Text is measured with the Qt metrics, so line breaks and positions depend on the fonts as
    // much as the painting does. This is why the fixed font set matters for the layout too.
    pages = form.Form().QuickRep.run(ui::ReportTextMetrics());
  }
  ReportPrintOption = saved;

  // The number of pages the report is expected to have, taken from the list itself so that it need
  // not be kept up to date by hand.
  const size_t stored = std::size(kPageChecksums);
  const std::string folder = ui::testing::screenshotDir() + "/sample_report_pages";
  std::error_code ec;
  // Images from an earlier run are removed first, so that what is in the folder afterwards belongs
  // to this run. The error code overload keeps a folder that does not exist from throwing.
  std::filesystem::remove_all(folder, ec);
  std::vector<std::string> sums, differing;
  for (size_t i = 0; i < pages.size(); ++i) {
    const QImage image = ui::pageImage(pages[i], kDpi);
    // The sum is kept for matching pages as well, because a renewed list has to be complete.
    sums.push_back(Checksum(image));
    // The bound is tested first, so pages beyond the stored list are not looked up in it; they
    // count as differing and get an image. With too few pages nothing differs here, and the size
    // comparison below catches it.
    if (i < stored && sums.back() == kPageChecksums[i]) continue;
    char name[32];
    // Zero padding keeps the files in page order when sorted by name: index 0 gives page-001 and
    // index 41 gives page-042. The longest size_t has 20 digits, so the name fits in the 32
    // characters.
    std::snprintf(name, sizeof name, "page-%03zu", i + 1);
    differing.push_back(name);
    ui::testing::shotImage(image, std::string("sample_report_pages/") + name);
  }
  if (!differing.empty() || sums.size() != stored) {
    // Still needed after the loop: if the report only lost pages at its end, no image was saved
    // and the folder was not created on the way.
    std::filesystem::create_directories(folder, ec);
    std::ofstream list(folder + "/checksums.txt");
    // Written in the form of the list above, indented, quoted and with a comma, so that the lines
    // can be pasted into the array. There is one line per printed page, in page order.
    for (const std::string& s : sums) list << "    \"" + s + "\",\n";
  }
  // Both results are expectations and not assertions, so one run reports a changed page count
  // together with the pages that differ.
  EXPECT_EQ(sums.size(), stored) << "pages printed; new checksums in " << folder << "/checksums.txt";
  std::string names;
  // Each name gets a leading space, so the list reads on after the colon that ends the message
  // below.
  for (const std::string& n : differing) names += " " + n;
  EXPECT_TRUE(differing.empty()) << differing.size() << " of " << sums.size()
                                 << " pages differ from their stored checksum; their images and the new checksums are in "
                                 << folder << ":" << names;
}

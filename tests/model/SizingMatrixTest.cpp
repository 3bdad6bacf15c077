// SizingMatrixTest.cpp: every shared plate that carries a size standard, sized under each of the
// shipped standards through the program's road (Open Data, the run's options with no panel,
// Run), the way a user who picks the wrong entry of the list would. No sizing that gives a run's
// fragments other sizes than its own standard does may score fair (85) or more, and no sizing
// that gives them their own sizes may score less.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/ClProject.h"
#include "model/ClSampleArray.h"
#include "model/ProjectLadder.h"
#include "panels/ClSizeStandard.h"
#include "processing/sizing/SizeResample.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/ShippedSizeStandards.h"
#include "testsupport/TestSupport.h"

namespace sizingmatrix {

// The plates: a data folder (and the first letters of its files when it holds more than one
// plate) and the standard its runs carry. trace-repeat and binner-aflp name none; their runs
// show GS500 LIZ's fragments.
struct St_MatrixPlate {
  const char* folder;
  const char* prefix;
  const char* own;
};
const St_MatrixPlate kPlates[] = {
    {"osiris/identifiler-3100", "", "GS500_LIZ_75-500.xml"},
    {"osiris/cofiler-3100", "", "GS500_ROX_75-500.xml"},
    {"osiris/profilerplus-3100", "", "GS500_ROX_75-500.xml"},
    {"osiris/powerplex16-3100", "", "ILS_600.xml"},
    {"osiris/globalfiler-3500-hid", "", "GS600_LIZ_60-600.xml"},
    {"osiris/ppfusion-3500-hid", "", "CC5_ILS_500.xml"},
    {"fraggler", "", "GS600_LIZ_60-600.xml"},
    {"seqinr-abif", "1_", "GS500_LIZ_75-500.xml"},
    {"seqinr-abif", "samplefsa2ps", "GS500_ROX_75-500.xml"},
    {"trace-repeat", "", "GS500_LIZ.xml"},
    {"binner-aflp", "", "GS500_LIZ.xml"},
};

const char* const kShippedStandards[] = {"CC5_ILS_500.xml",  "GS1200_LIZ.xml",       "GS400HD_ROX.xml", "GS500_LIZ.xml",
                                         "GS500_LIZ_75-500.xml", "GS500_ROX.xml",    "GS500_ROX_75-500.xml",
                                         "GS600_LIZ.xml",    "GS600_LIZ_60-600.xml", "ILS_600.xml"};

// Each run's sizing points under its own standard (size in bp at scan) as the program gave them
// before the sizing quality came: the oracle a tried sizing is held to, and what the run must
// still give under its own standard.
const struct {
  const char* plate;  // the last part of the folder
  const char* file;
  const char* points;
} kOwnMatch[] = {
    {"identifiler-3100", "A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa",
     "75@426 100@995 139@1903 150@2137 160@2360 200@3309 300@5688 340@6599 350@6878 400@8079 450@9213 490@10104 500@10309"},
    {"identifiler-3100", "Identifiler_LADDER.fsa",
     "75@317 100@870 139@1747 150@1972 160@2187 200@3093 300@5334 340@6184 350@6447 400@7563 450@8610 490@9431 500@9619"},
    {"identifiler-3100", "MIX05case2_victim.fsa",
     "75@306 100@853 139@1719 150@1941 160@2152 200@3043 300@5244 340@6075 350@6332 400@7421 450@8440 490@9237 500@9420"},
    {"identifiler-3100", "Negative_Control.fsa",
     "75@304 100@855 139@1730 150@1955 160@2169 200@3074 300@5316 340@6168 350@6430 400@7549 450@8598 490@9421 500@9609"},
    {"identifiler-3100", "Positive_Control.fsa",
     "75@300 100@852 139@1729 150@1955 160@2169 200@3076 300@5324 340@6176 350@6439 400@7558 450@8609 490@9431 500@9619"},
    {"identifiler-3100", "artifact_Amel_imbalance_F04_C2_01-0801.fsa",
     "75@342 100@891 139@1758 150@1982 160@2193 200@3089 300@5310 340@6155 350@6413 400@7524 450@8572 490@9394 500@9583"},
    {"identifiler-3100", "artifact_ILS_too_low_A06_OT05897.fsa",
     "75@523 100@1145 139@2159 150@2424 160@2678 200@3766 300@6490 340@7532 350@7852 400@9230 450@10535 490@11563 500@11802"},
    {"identifiler-3100", "artifact_mixture_G01_ESM7.fsa",
     "75@393 100@942 139@1809 150@2031 160@2242 200@3131 300@5321 340@6153 350@6408 400@7500 450@8532 490@9341 500@9528"},
    {"identifiler-3100", "artifact_peaks_in_negative_E12_BLANK.fsa",
     "75@320 100@878 139@1765 150@1994 160@2212 200@3135 300@5421 340@6287 350@6551 400@7685 450@8753 490@9589 500@9782"},
    {"identifiler-3100", "artifact_pullup_offscale_D3_D21_vWA_B08_UT57312.fsa",
     "75@383 100@949 139@1848 150@2080 160@2301 200@3238 300@5564 340@6449 350@6719 400@7881 450@8976 490@9835 500@10032"},
    {"identifiler-3100", "artifact_spike_D2_FGA_B12_ID_LADDER2.fsa",
     "75@367 100@932 139@1830 150@2063 160@2283 200@3220 300@5545 340@6429 350@6699 400@7861 450@8955 490@9813 500@10011"},
    {"cofiler-3100", "COfiler_LADDER.fsa",
     "75@951 100@1509 139@2399 150@2628 160@2846 200@3769 300@6053 340@6920 350@7187 400@8328 450@9402 490@10245 500@10439"},
    {"cofiler-3100", "MIX05case2_victim.fsa",
     "75@933 100@1485 139@2361 150@2587 160@2800 200@3707 300@5943 340@6789 350@7048 400@8157 450@9197 490@10011 500@10197"},
    {"cofiler-3100", "negative_control.fsa",
     "75@935 100@1482 139@2349 150@2572 160@2785 200@3683 300@5911 340@6758 350@7018 400@8131 450@9179 490@10000 500@10189"},
    {"cofiler-3100", "positive_control.fsa",
     "75@940 100@1499 139@2388 150@2617 160@2835 200@3761 300@6054 340@6925 350@7193 400@8338 450@9416 490@10262 500@10456"},
    {"profilerplus-3100", "MIX05case2_victim.fsa",
     "75@919 100@1468 139@2339 150@2564 160@2776 200@3678 300@5902 340@6743 350@7001 400@8103 450@9136 490@9945 500@10130"},
    {"profilerplus-3100", "ProfilerPlus_LADDER.fsa",
     "75@936 100@1492 139@2379 150@2607 160@2824 200@3743 300@6015 340@6878 350@7144 400@8277 450@9345 490@10182 500@10374"},
    {"profilerplus-3100", "negative_control.fsa",
     "75@930 100@1475 139@2341 150@2564 160@2776 200@3673 300@5897 340@6742 350@7002 400@8114 450@9160 490@9980 500@10168"},
    {"profilerplus-3100", "positive_control.fsa",
     "75@925 100@1480 139@2365 150@2594 160@2811 200@3732 300@6012 340@6878 350@7144 400@8282 450@9353 490@10192 500@10385"},
    {"powerplex16-3100", "MIX05case2_victim.fsa",
     "60@1341 80@1786 100@2225 120@2657 140@3096 160@3535 180@3983 200@4431 225@4985 250@5534 275@6081 300@6633 325@7176 350@7709 375@8241 400@8759 425@9278 450@9768 475@10277 500@10758 550@11697"},
    {"powerplex16-3100", "PP16_LADDER.fsa",
     "60@1356 80@1815 100@2270 120@2720 140@3179 160@3641 180@4111 200@4583 225@5168 250@5747 275@6325 300@6907 325@7481 350@8043 375@8605 400@9152 425@9699 450@10217 475@10755 500@11264 550@12261"},
    {"powerplex16-3100", "negative_control.fsa",
     "60@1375 80@1842 100@2307 120@2767 140@3239 160@3714 180@4200 200@4687 225@5292 250@5890 275@6488 300@7089 325@7683 350@8265 375@8846 400@9412 425@9980 450@10516 475@11074 500@11602"},
    {"powerplex16-3100", "positive_control.fsa",
     "60@1370 80@1829 100@2284 120@2733 140@3192 160@3653 180@4122 200@4593 225@5176 250@5753 275@6329 300@6910 325@7483 350@8044 375@8605 400@9150 425@9697 450@10214 475@10749 500@11257 550@12250"},
    {"globalfiler-3500-hid", "GF_1_FTA_A01_01.hid",
     "60@3595 80@3858 100@4116 114@4291 120@4369 140@4619 160@4857 180@5095 200@5326 214@5490 220@5558 240@5786 250@5897 260@6011 280@6233 300@6456 314@6609 320@6671 340@6884 360@7093 380@7303 400@7508 414@7652 420@7711 440@7911 460@8106 480@8299 500@8486 514@8615 520@8670 540@8855 560@9032 580@9204 600@9373"},
    {"globalfiler-3500-hid", "GF_2_FTA_B01_02.hid",
     "60@3602 80@3866 100@4124 114@4300 120@4378 140@4629 160@4868 180@5107 200@5340 214@5505 220@5573 240@5803 250@5914 260@6029 280@6253 300@6477 314@6632 320@6694 340@6908 360@7119 380@7331 400@7537 414@7682 420@7742 440@7944 460@8140 480@8335 500@8524 514@8654 520@8710 540@8896 560@9075 580@9249 600@9419"},
    {"globalfiler-3500-hid", "GF_ladder1_A11_01.hid",
     "60@3579 80@3842 100@4097 114@4272 120@4349 140@4598 160@4835 180@5072 200@5302 214@5465 220@5532 240@5759 250@5869 260@5982 280@6203 300@6424 314@6577 320@6638 340@6849 360@7057 380@7265 400@7468 414@7610 420@7669 440@7867 460@8060 480@8251 500@8435 514@8563 520@8618 540@8800 560@8975 580@9145 600@9310"},
    {"ppfusion-3500-hid", "PPF_1_FTA_A06_01.hid",
     "60@2886 65@2944 80@3119 100@3344 120@3555 140@3765 160@3970 180@4174 200@4374 225@4619 250@4857 275@5091 300@5325 325@5552 350@5773 375@5994 400@6207 425@6420 450@6621 475@6822 500@7015"},
    {"ppfusion-3500-hid", "PPF_2_FTA_B06_02.hid",
     "60@2896 65@2954 80@3129 100@3354 120@3565 140@3775 160@3980 180@4184 200@4384 225@4629 250@4867 275@5100 300@5334 325@5561 350@5781 375@6002 400@6215 425@6427 450@6628 475@6829 500@7021"},
    {"ppfusion-3500-hid", "PPF_ladder1_A12_01.hid",
     "60@2870 65@2928 80@3103 100@3326 120@3536 140@3746 160@3950 180@4154 200@4354 225@4598 250@4835 275@5068 300@5302 325@5529 350@5749 375@5970 400@6182 425@6395 450@6595 475@6797 500@6989"},
    {"fraggler", "Multi_K1__230907PRT1-4test_A04_Dx.fsa",
     "60@1449 80@1606 100@1769 114@1884 120@1935 140@2108 160@2278 180@2452 200@2627 214@2750 220@2803 240@2983 250@3070 260@3161 280@3342 300@3524 314@3652 320@3705 340@3886 360@4066 380@4246 400@4424 414@4548 420@4600 440@4774 460@4944 480@5111 500@5272 514@5382 520@5428 540@5582 560@5729 580@5869 600@6003"},
    {"fraggler", "Multi_K2__230907PRT1-4test_B04_Dx.fsa",
     "60@1454 80@1611 100@1773 114@1887 120@1938 140@2111 160@2280 180@2453 200@2626 214@2750 220@2802 240@2981 250@3068 260@3159 280@3339 300@3520 314@3648 320@3700 340@3881 360@4060 380@4240 400@4416 414@4540 420@4591 440@4765 460@4934 480@5100 500@5261 514@5371 520@5416 540@5570 560@5716 580@5855 600@5989"},
    {"fraggler", "Multi_K4__230907PRT1-4test_D04_Dx.fsa",
     "60@1443 80@1599 100@1761 114@1876 120@1927 140@2099 160@2268 180@2441 200@2615 214@2738 220@2790 240@2969 250@3056 260@3147 280@3326 300@3507 314@3634 320@3687 340@3867 360@4046 380@4225 400@4401 414@4524 420@4575 440@4749 460@4916 480@5082 500@5242 514@5352 520@5397 540@5550 560@5695 580@5834 600@5967"},
    {"fraggler", "Multi_K5__230907PRT1-4test_E04_Dx.fsa",
     "60@1445 80@1601 100@1764 114@1878 120@1929 140@2102 160@2272 180@2445 200@2619 214@2742 220@2795 240@2974 250@3061 260@3152 280@3331 300@3513 314@3640 320@3693 340@3873 360@4052 380@4231 400@4407 414@4531 420@4582 440@4755 460@4923 480@5089 500@5249 514@5358 520@5403 540@5556 560@5702 580@5840 600@5973"},
    {"fraggler", "Multi_K7__230907PRT1-4test_G04_Dx.fsa",
     "60@1434 80@1590 100@1751 114@1866 120@1916 140@2089 160@2258 180@2430 200@2604 214@2727 220@2779 240@2957 250@3044 260@3135 280@3314 300@3495 314@3622 320@3675 340@3855 360@4034 380@4213 400@4389 414@4513 420@4564 440@4738 460@4906 480@5072 500@5232 514@5342 520@5387 540@5541 560@5686 580@5826 600@5959"},
    {"fraggler", "error.fsa",
     "60@1401 80@1554 100@1714 114@1826 120@1876 140@2046 160@2212 180@2381 200@2551 214@2672 220@2724 240@2898 250@2984 260@3073 280@3249 300@3427 314@3552 320@3603 340@3780 360@3956 380@4133 400@4306 414@4429 420@4479 440@4650 460@4817 480@4982 500@5141 514@5250 520@5295 540@5448 560@5593 580@5732 600@5866"},
    {"fraggler", "multiplex.fsa",
     "60@1407 80@1561 100@1721 114@1834 120@1884 140@2054 160@2221 180@2391 200@2562 214@2683 220@2735 240@2911 250@2997 260@3086 280@3262 300@3441 314@3567 320@3618 340@3796 360@3973 380@4150 400@4324 414@4447 420@4498 440@4670 460@4836 480@5002 500@5161 514@5271 520@5316 540@5469 560@5614 580@5754 600@5887"},
    {"fraggler", "no_peaks.fsa",
     "60@1435 80@1591 100@1752 114@1865 120@1916 140@2086 160@2253 180@2424 200@2594 214@2715 220@2767 240@2942 250@3028 260@3117 280@3292 300@3470 314@3595 320@3646 340@3822 360@3998 380@4173 400@4346 414@4467 420@4517 440@4687 460@4852 480@5016 500@5173 514@5281 520@5325 540@5476 560@5620 580@5758 600@5890"},
    {"seqinr-abif", "1_0000206138_C01_005.fsa",
     "75@2837 100@3176 139@3697 150@3825 160@3946 200@4452 300@5650 340@6090 350@6216 400@6789 450@7324 490@7748 500@7843"},
    {"seqinr-abif", "1_FAC321_0000205983_B02_004.fsa",
     "75@2857 100@3199 139@3723 150@3853 160@3975 200@4487 300@5702 340@6150 350@6279 400@6864 450@7412 490@7848 500@7945"},
    {"seqinr-abif", "samplefsa2ps.fsa",
     "75@6849 100@7479 139@8539 150@8803 160@9067 200@10200 300@13156 340@14332 350@14680 400@16327 450@17881 490@19195 500@19481"},
    {"trace-repeat", "20230413_A07.fsa",
     "35@1540 50@1618 75@1766 100@1908 139@2139 150@2198 160@2257 200@2502 300@3131 340@3376 350@3438 400@3756 450@4046 490@4280 500@4328"},
    {"trace-repeat", "20230413_A08.fsa",
     "35@1544 50@1621 75@1769 100@1912 139@2143 150@2201 160@2261 200@2506 300@3135 340@3380 350@3442 400@3760 450@4050 490@4284 500@4332"},
    {"trace-repeat", "20230413_C01.fsa",
     "35@1584 50@1663 75@1816 100@1962 139@2199 150@2259 160@2319 200@2570 300@3214 340@3463 350@3527 400@3853 450@4149 490@4388 500@4436"},
    {"trace-repeat", "20230413_D07.fsa",
     "35@1518 50@1615 75@1762 100@1904 139@2133 150@2191 160@2251 200@2494 300@3118 340@3362 350@3423 400@3739 450@4027 490@4259 500@4307"},
    {"trace-repeat", "S-21-211_20220630.fsa",
     "50@1670 75@1824 100@1968 139@2203 150@2262 160@2322 200@2571 300@3210 340@3456 350@3522 400@3848 450@4142 490@4382 500@4430"},
    {"binner-aflp", "AFLP_A01_001_TS_SW_174CRAN5TH_1_AFLP_ONAB-6-5_Frag89.fsa",
     "35@1297 50@1486 75@1790 100@2072 139@2535 150@2651 160@2766 200@3254 300@4506 340@4993 350@5127 400@5790 450@6401 490@6911 500@7017"},
    {"binner-aflp", "AFLP_A01_001_TS_SW_174CRAN5TH_97_AFLP_QCJB-22-5_Frag90.fsa",
     "35@1279 50@1471 75@1775 100@2058 139@2522 150@2638 160@2754 200@3243 300@4500 340@4988 350@5121 400@5785 450@6398 490@6908 500@7014"},
    {"binner-aflp", "AFLP_A01_001_TS_SW_8CRAN2013REP_1_AFLP_ONGL-1-5_Frag102.fsa",
     "35@1286 50@1477 75@1784 100@2071 139@2546 150@2665 160@2784 200@3288 300@4592 340@5102 350@5242 400@5938 450@6582 490@7120 500@7232"},
    {"binner-aflp", "AFLP_A05_001_TS_SW_174CRAN5TH_129_AFLP_QCWA-1-5_Frag90.fsa",
     "35@1276 50@1468 75@1773 100@2056 139@2521 150@2638 160@2754 200@3243 300@4503 340@4992 350@5125 400@5791 450@6405 490@6918 500@7024"},
    {"binner-aflp", "AFLP_A10_002_TS_SW_174CRAN5TH_73_AFLP_QCER-19-5_Frag89.fsa",
     "35@1276 50@1467 75@1771 100@2053 139@2517 150@2634 160@2750 200@3239 300@4496 340@4985 350@5118 400@5782 450@6394 490@6905 500@7010"},
    {"binner-aflp", "AFLP_B03_003_TS_SW_174CRANREP_18_AFLP_QCJB-4REP-5_Frag98.fsa",
     "35@1293 50@1479 75@1781 100@2061 139@2523 150@2639 160@2754 200@3240 300@4487 340@4971 350@5103 400@5762 450@6370 490@6877 500@6982"},
    {"binner-aflp", "AFLP_C01_005_TS_SW_8CRAN2013REP_3_AFLP_QCWM-2-5_Frag102.fsa",
     "35@1287 50@1479 75@1788 100@2074 139@2549 150@2667 160@2786 200@3287 300@4578 340@5081 350@5219 400@5906 450@6538 490@7066 500@7175"},
    {"binner-aflp", "AFLP_C02_006_TS_SW_174CRAN5TH_107_AFLP_QCMI-4-5_Frag90.fsa",
     "35@1293 50@1485 75@1792 100@2076 139@2544 150@2661 160@2777 200@3268 300@4528 340@5017 350@5150 400@5815 450@6428 490@6939 500@7044"},
};

std::vector<St_Point> ParsePoints(const std::string& text) {
  std::vector<St_Point> points;
  std::istringstream in(text);
  std::string one;
  while (in >> one) {
    const size_t at = one.find('@');
    points.push_back({std::stoi(one.substr(at + 1)), 10 * std::stoi(one.substr(0, at))});
  }
  return points;
}

std::string PointsText(const std::vector<St_Point>& points) {
  std::string text;
  for (const St_Point& p : points) text += (text.empty() ? "" : " ") + std::to_string(p.y / 10) + "@" + std::to_string(p.x);
  return text;
}

enum class En_Case { Failed, Right, Wrong };

// Right when the tried points give every fragment of the run's own match inside their range (at
// least two) a size within half a bp of its own, by the program's default sizing curve; failed
// when the size call failed.
En_Case Classify(const std::vector<St_Point>& own, const std::vector<St_Point>& tried, bool failed, double& worst) {
  worst = 0;
  if (failed || tried.size() < 3) return En_Case::Failed;
  std::vector<double> scans, tenths;
  std::vector<int> sizes;
  for (const St_Point& p : own)
    if (p.x >= tried.front().x && p.x <= tried.back().x) {
      scans.push_back(p.x);
      sizes.push_back(p.y);
    }
  if (scans.size() < 2 || !InterpolateSizes(tried, kSizeMethodLocalSouthern, scans, tenths)) return En_Case::Wrong;
  for (size_t i = 0; i < scans.size(); ++i) worst = std::max(worst, std::fabs(tenths[i] - sizes[i]) / 10.0);
  return worst <= 0.5 ? En_Case::Right : En_Case::Wrong;
}

struct St_Closest {
  int score = -1;
  std::string name;
};

class SizingMatrix : public ::testing::TestWithParam<St_MatrixPlate> {};

TEST_P(SizingMatrix, NoWrongSizingScoresFairAndNoRightOneScoresBelow) {
  const St_MatrixPlate& plate = GetParam();
  const std::string folder = std::filesystem::path(plate.folder).filename();
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(testsupport::DataPath(plate.folder))) {
    const std::string name = e.path().filename();
    const std::string ext = e.path().extension();
    if (e.is_regular_file() && (ext == ".fsa" || ext == ".hid") && name.rfind(plate.prefix, 0) == 0)
      files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  std::map<std::string, std::vector<St_Point>> own;
  for (const auto& row : kOwnMatch)
    if (folder == row.plate) own[row.file] = ParsePoints(row.points);
  ASSERT_FALSE(files.empty());

  St_Closest lowestRight, highestWrong;
  std::string counts;
  for (const char* file : kShippedStandards) {
    SCOPED_TRACE(file);
    testsupport::ScopedHome home;
    const testsupport::ScopedShippedSizeStandards library(home);
    ClSizeStandard standard;
    ASSERT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/" + file), 1);
    ClProject project;
    SetCurrentProject(&project);
    std::vector<int> status;
    testsupport::FakeProgress progress;
    ASSERT_TRUE(project.ImportSampleFiles(files, status, &progress));
    project.SetSizeStandard(&standard);
    NameLadderFromSamples(project);
    ASSERT_TRUE(project.RunStep(0, 1, &progress));
    int right = 0, wrong = 0, failed = 0;
    for (const ClSample* s : project.Samples.GetVector()) {
      SCOPED_TRACE(s->GetFileName());
      ASSERT_EQ(own.count(s->GetFileName()), 1u);
      const std::vector<St_Point>& oracle = own[s->GetFileName()];
      std::string line;
      for (const std::string& l : progress.lines)
        if (l.rfind(s->GetFileName() + "...", 0) == 0) line = l;
      const int score = s->SizingState.Quality;
      double worst = 0;
      const En_Case kind = Classify(oracle, s->SizingPoints, line.find("...Failed") != std::string::npos, worst);
      const std::string name = s->GetFileName() + " under " + file + ": " + line;
      if (std::string(file) == plate.own) {
        EXPECT_EQ(PointsText(s->SizingPoints), PointsText(oracle));
      }
      if (kind == En_Case::Right) {
        ++right;
        EXPECT_GE(score, 85) << name;
        if (lowestRight.score < 0 || score < lowestRight.score) lowestRight = {score, name};
      } else if (kind == En_Case::Wrong) {
        ++wrong;
        EXPECT_LT(score, 85) << name << " (" << worst << " bp off its own size)";
        if (score > highestWrong.score) highestWrong = {score, name};
      } else {
        ++failed;
      }
    }
    char tally[160];
    std::snprintf(tally, sizeof tally, "  %-22s right %2d wrong %2d failed %2d\n", file, right, wrong, failed);
    counts += tally;
    SetCurrentProject(nullptr);
  }
  const std::string title = std::string(plate.folder) + " " + plate.prefix;
  std::printf("%s%s: lowest right %d (%s)\n%s: highest wrong %d (%s)\n", counts.c_str(), title.c_str(),
              lowestRight.score, lowestRight.name.c_str(), title.c_str(), highestWrong.score, highestWrong.name.c_str());
}

INSTANTIATE_TEST_SUITE_P(SharedPlates, SizingMatrix, ::testing::ValuesIn(kPlates),
                         [](const ::testing::TestParamInfo<St_MatrixPlate>& info) {
                           std::string name = std::filesystem::path(info.param.folder).filename().string() +
                                              std::string(info.param.prefix);
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace sizingmatrix

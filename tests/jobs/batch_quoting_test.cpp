// Texts that cmd or a tool's C runtime would read as more than one piece: a batch job
// stops with a message naming the text; an sh job carries them whole.
#include <gtest/gtest.h>

#include <functional>

#include "job_test_support.h"
#include "jobs/job_request.h"

namespace dunefold {
namespace {

using testing::BatchRequest;
using testing::Rip;
using testing::ShRequest;

// One case: change alters a tagged request, message is the batch stop expected, and decode builds
// the decode script instead of the encode script.
struct RefusalCase {
  std::string name;
  std::function<void(JobRequest&)> change;
  std::string message;  // empty: the job goes ahead
  bool decode = false;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// Every refusal is the text's name followed by this tail; for tool and file paths, the refused
// path also follows after a colon.
constexpr std::string_view kTail =
    " cannot hold a double quote, a line break or a trailing backslash in a batch job";

// Two rows with tagging on and the Custom method, so every tag field and the scheme reach some
// line of the script and are checked.
JobRequest Tagged(Dialect dialect) {
  JobRequest r = dialect == Dialect::Batch ? BatchRequest({Rip("a.flac"), Rip("b.wav")})
                                           : ShRequest({Rip("a.flac"), Rip("b.wav")});
  r.tagging = true;
  r.tags.method = TagMethod::Custom;
  r.tags.scheme = "%n - %t";
  return r;
}

class BatchRefusalTest : public ::testing::TestWithParam<RefusalCase> {
 protected:
  JobResult Build(Dialect dialect) const {
    JobRequest r = Tagged(dialect);
    // The case's change is applied to a fresh request for each dialect.
    GetParam().change(r);
    return GetParam().decode ? BuildDecodeScript(r) : BuildEncodeScript(r);
  }
};

TEST_P(BatchRefusalTest, BatchStopsNamingTheText) {
  const JobResult result = Build(Dialect::Batch);
  EXPECT_EQ(result.stopMessage, GetParam().message);
  // A stop leaves the script empty, and a job that goes ahead has a script.
  EXPECT_EQ(result.script.empty(), !GetParam().message.empty());
}

TEST_P(BatchRefusalTest, ShCarriesEveryText) {
  const JobResult result = Build(Dialect::Sh);
  // The same texts never stop an sh job.
  EXPECT_FALSE(result.IsStop()) << result.stopMessage;
}

// Holds a double quote, so any field set to it is refused in batch.
const std::string kMixes = R"(The 12" Mixes & More)";

// Each case name becomes its test name. The last three cases go ahead because their text reaches
// no line: tagging is off, or the scheme belongs to Custom while the method is Auto, or the
// decoder serves a format that neither row has.
INSTANTIATE_TEST_SUITE_P(
    Texts, BatchRefusalTest,
    ::testing::Values(
        RefusalCase{"QuoteInAlbum", [](JobRequest& r) { r.tags.album = kMixes; },
                    "The album field" + std::string(kTail)},
        RefusalCase{"LineBreakInArtist", [](JobRequest& r) { r.tags.artist = "A\nB"; },
                    "The artist field" + std::string(kTail)},
        RefusalCase{"CarriageReturnInYear", [](JobRequest& r) { r.tags.year = "19\r99"; },
                    "The year field" + std::string(kTail)},
        RefusalCase{"QuoteInGenre", [](JobRequest& r) { r.tags.genre = "\"Rock"; },
                    "The genre field" + std::string(kTail)},
        RefusalCase{"TrailingBackslashInComment", [](JobRequest& r) { r.tags.comment = "C:\\"; },
                    "The comment field" + std::string(kTail)},
        RefusalCase{"QuoteInScheme", [](JobRequest& r) { r.tags.scheme = "%n \"%t\""; },
                    "The file name scheme" + std::string(kTail)},
        RefusalCase{"QuoteInTagToolPath",
                    [](JobRequest& r) { r.tools[Tool::Tag] = "t\" & x & \""; },
                    "The path of the tag tool" + std::string(kTail) + ": t\" & x & \""},
        RefusalCase{"TrailingBackslashInLamePath",
                    [](JobRequest& r) { r.tools[Tool::Lame] = "C:\\Lame\\"; },
                    "The path of the lame tool" + std::string(kTail) + ": C:\\Lame\\"},
        RefusalCase{"LineBreakInFlacPath",
                    [](JobRequest& r) { r.tools[Tool::Flac] = "fl\nac.exe"; },
                    "The path of the flac tool" + std::string(kTail) + ": fl\nac.exe"},
        RefusalCase{"QuoteInSourceFolder",
                    [](JobRequest& r) {
                      // A quote in the source folder is reported with the whole source path,
                      // folder and file name joined.
                      r.entries.push_back({"c.wav", "E:\\12\" Mixes\\"});
                    },
                    "The source path" + std::string(kTail) + ": E:\\12\" Mixes\\c.wav"},
        RefusalCase{"LineBreakInOutputFolder", [](JobRequest& r) { r.outputFolder = "F:\\a\nb\\"; },
                    "The output path" + std::string(kTail) + ": F:\\a\nb\\a.mp3"},
        RefusalCase{"DoubledTrailingBackslashBeforeNogapout",
                    [](JobRequest& r) {
                      r.gapless = true;
                      r.entries = {Rip("a.wav")};
                      // A gapless job with one row; the doubled backslash is reported as F:\MP3\,
                      // which still ends in a backslash.
                      r.outputFolder = "F:\\MP3\\\\";
                    },
                    "The output folder" + std::string(kTail) + ": F:\\MP3\\"},
        RefusalCase{"QuoteInADecodeSource",
                    [](JobRequest& r) {
                      // With decode set, the refusal comes from BuildDecodeScript.
                      r.entries = {{"x\".mp3", "E:\\"}};
                    },
                    "The source path" + std::string(kTail) + ": E:\\x\".mp3", true},
        // cmd leaves these alone between double quotes; % is doubled.
        RefusalCase{"OtherCmdCharactersAndInnerBackslashes",
                    [](JobRequest& r) {
                      // None of these characters is refused, including a backslash that is not
                      // trailing.
                      r.tags.album = "Rock & Roll > x | y ^ 100% AC\\DC";
                      r.tags.comment = "& echo x > canary";
                    },
                    ""},
        // Texts no line carries are not looked at.
        RefusalCase{"FieldsWithoutTagging",
                    [](JobRequest& r) {
                      r.tagging = false;
                      r.tags.album = kMixes;
                      // Even a bare double quote as the tag tool path passes while tagging is off.
                      r.tools[Tool::Tag] = "\"";
                    },
                    ""},
        RefusalCase{"SchemeOfAnotherMethod",
                    [](JobRequest& r) {
                      r.tags.method = TagMethod::Auto;
                      r.tags.scheme = kMixes;
                    },
                    ""},
        RefusalCase{"DecoderPathOfAnUnusedFormat",
                    [](JobRequest& r) { r.tools[Tool::Oggdec] = "\"\n\\"; }, ""}),
    [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace dunefold

/*
 * Builds a script that decodes every listed source to a .wav output, one unit per entry. Each
 * entry is checked for refused paths and for an output that would replace its source. It then gets
 * a unit header, a file start, a conversion command and progress lines. An album separator
 * anywhere stops the whole job.
 */
#include "jobs/job_request.h"
#include "jobs/job_script_context.h"
#include "jobs/script_dialect.h"

namespace dunefold {

JobResult BuildDecodeScript(const JobRequest& request) {
  const JobContext ctx(request);
  const auto& dialect = ctx.dialect;
  // A decode line quotes the LAME path without the space a quoted tool path ends in.
  const std::string lame = dialect.Quote(request.tools[Tool::Lame]);
  std::string text = ctx.Begin();
  text.reserve(ctx.ExpectedSize());
  std::size_t units = 0;
  for (const auto& entry : request.entries) {
    if (entry.IsAlbumSeparator()) return JobResult::Stop(kAlbumSeparatorsOnlyInNogap);
    const std::string outputPath = ctx.OutputPathOf(entry, ".wav");
    if (auto stop = ctx.RefusePaths(entry, outputPath)) return *stop;
    if (auto stop = ctx.ReplacesSource(entry, outputPath)) return *stop;
    const std::string source = dialect.Quote(entry.SourcePath());
    const std::string output = dialect.Quote(outputPath);
    const std::string target = dialect.Target(output);
    ++units;
    text += ctx.UnitStart(units, units, entry.text, {output});
    text += dialect.FileStart(source, output, ctx.QuotedWorkingPath(outputPath));
    text += ctx.FileProgressStart(units);
    std::string command;
    // A source whose format has a decode command in the dialect is decoded with its own tool. An
    // empty command, or a source of no known format, falls back to LAME's --decode, and only the
    // tool actually used is checked.
    if (const auto format = FormatOf(entry.text)) {
      command = dialect.DecodeCommand(format->format, ctx.Quoted(format->tool), source, target);
      if (!command.empty()) {
        if (auto stop = ctx.RefuseTool(format->tool)) return *stop;
      }
    }
    if (command.empty()) {
      if (auto stop = ctx.RefuseTool(Tool::Lame)) return *stop;
      command = lame + " --decode " + source + " " + target;
    }
    text += dialect.ConversionLines({}, command, output);
    text += ctx.FileProgressEnd(units, output, true);
    text += dialect.EchoBlankLine();
    text += ctx.UnitEnd();
  }
  return {ctx.End(std::move(text), units), {}};
}

}  // namespace dunefold

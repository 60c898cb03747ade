#include "jobs/script_dialect.h"

#include "common/text.h"

namespace dunefold {

namespace {

class BatchDialect final : public ScriptDialect {
 public:
  Dialect Kind() const override { return Dialect::Batch; }
  std::string_view Eol() const override { return "\r\n"; }
  std::string_view ScriptFileName() const override { return "go.bat"; }

  // cmd expands %VAR% even between double quotes, so a % in data is doubled.
  std::string Quote(std::string_view piece) const override {
    std::string out = "\"";
    for (char c : piece) {
      if (c == '%') out += '%';
      out += c;
    }
    out += '"';
    return out;
  }

  std::string Header(std::string_view programFolder) const override {
    std::string out = "@echo off\r\n";
    out += programFolder.substr(0, 2);  // the drive, as in D:
    out += "\r\ncd ";
    out += Quote(programFolder);
    out += "\r\n";
    return out;
  }

  std::string Win2dosLine() const override { return "win2dos go.bat\r\n"; }
  std::string EchoBlankLine() const override { return "echo.\r\n"; }
  std::string PauseTrailer() const override { return "echo.\r\npause"; }

  std::string NogapOutFolder(std::string_view outputFolder) const override {
    return std::string(outputFolder.substr(0, outputFolder.empty() ? 0 : outputFolder.size() - 1));
  }
};

class ShDialect final : public ScriptDialect {
 public:
  Dialect Kind() const override { return Dialect::Sh; }
  std::string_view Eol() const override { return "\n"; }
  std::string_view ScriptFileName() const override { return "go.sh"; }

  std::string Quote(std::string_view piece) const override {
    std::string out = "'";
    for (char c : piece) {
      if (c == '\'')
        out += "'\\''";
      else
        out += c;
    }
    out += '\'';
    return out;
  }

  std::string Header(std::string_view programFolder) const override {
    return "#!/bin/sh\ncd " + Quote(programFolder) + "\n";
  }

  std::string Win2dosLine() const override { return {}; }
  std::string EchoBlankLine() const override { return "echo\n"; }
  std::string PauseTrailer() const override {
    return "echo\nprintf 'Press Enter to continue . . . '; read -r _";
  }

  std::string DecoderPipe(SourceFormat format, std::string_view quotedTool,
                          std::string_view quotedSource) const override {
    // Today's oggdec and wvunpack write to standard output only when asked with -o -.
    switch (format) {
      case SourceFormat::Ogg:
        return std::string(quotedTool) + "-o - " + std::string(quotedSource) + " | ";
      case SourceFormat::WavPack:
        return std::string(quotedTool) + std::string(quotedSource) + " -o - | ";
      default:
        return ScriptDialect::DecoderPipe(format, quotedTool, quotedSource);
    }
  }

  std::string NogapOutFolder(std::string_view outputFolder) const override {
    if (outputFolder.size() <= 1) return std::string(outputFolder);
    return std::string(outputFolder.substr(0, outputFolder.size() - 1));
  }
};

}  // namespace

std::string ScriptDialect::DecoderPipe(SourceFormat format, std::string_view quotedTool,
                                       std::string_view quotedSource) const {
  std::string out(quotedTool);
  const std::string src(quotedSource);
  switch (format) {
    case SourceFormat::Ogg:
      return out + "-o " + src + " | ";
    case SourceFormat::Aac:
      return out + "-w " + src + " | ";
    case SourceFormat::MusePack:
      return out + src + " - | ";
    case SourceFormat::Flac:
      return out + "-dcs " + src + " | ";
    case SourceFormat::La:
      return out + "-console " + src + " | ";
    case SourceFormat::Lpac:
      return out + "-x " + src + " - | ";
    case SourceFormat::Monkey:
      return out + src + " - -d | ";
    case SourceFormat::OptimFrog:
      return out + "d " + src + " - | ";
    case SourceFormat::Shorten:
      return out + "-x " + src + " - | ";
    case SourceFormat::WavPack:
      return out + src + " - | ";
    case SourceFormat::Direct:
      break;
  }
  return {};
}

const ScriptDialect& DialectFor(Dialect dialect) {
  static const BatchDialect batch;
  static const ShDialect sh;
  if (dialect == Dialect::Batch) return batch;
  return sh;
}

std::string QuoteToolPath(std::string_view path, const ScriptDialect& dialect) {
  return dialect.Quote(path) + " ";
}

std::string ScriptHeader(std::string_view programFolder, Dialect dialect) {
  return DialectFor(dialect).Header(programFolder);
}

}  // namespace dunefold

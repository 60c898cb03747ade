#include "command_line/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace dunefold {

namespace {

// The library reads `--name=` as `--name` and takes the next argument for the value,
// and it hears `--switch=true` as `--switch`. A NUL put after the first "=" of every
// argument keeps them apart: an inline value is then never empty and never a word the
// library knows. No argument that a program is started with can hold a NUL, and every
// text the parse gives back has it taken out again.
constexpr char kMark = '\0';

std::string Unmarked(std::string text) {
  std::erase(text, kMark);
  return text;
}

// The option part of an argument: "--album" of "--album=x".
std::string OptionPart(const std::string& arg) { return Unmarked(arg.substr(0, arg.find('='))); }

// The names of a row as the user types them, in the order declared.
std::vector<std::string> NamesOf(const OptionDeclaration& declared) {
  std::vector<std::string> names;
  std::string_view rest = declared.names;
  while (!rest.empty()) {
    const auto comma = rest.find(',');
    std::string_view name = rest.substr(0, comma);
    if (name.starts_with('!')) name.remove_prefix(1);
    names.emplace_back(name);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return names;
}

// Lists each option under its names as declared ("--pause, --no-pause"), and lays out
// the whole text as HelpLayout says.
class HelpFormatter : public CLI::Formatter {
 public:
  HelpFormatter(const HelpLayout& layout, std::map<const CLI::Option*, std::string> names)
      : layout_(layout), names_(std::move(names)) {
    column_width(layout.column);
  }

  std::string make_option_name(const CLI::Option* opt, bool /*isPositional*/) const override {
    const auto found = names_.find(opt);
    return found == names_.end() ? std::string() : found->second;
  }

  std::string make_help(const CLI::App* app, std::string /*name*/,
                        CLI::AppFormatMode /*mode*/) const override {
    std::string text(layout_.head);
    for (const std::string& group : app->get_groups()) {
      if (group.empty()) continue;  // the operands, which the head describes
      const auto options =
          app->get_options([&](const CLI::Option* opt) { return opt->get_group() == group; });
      text += make_group(group, false, options);
    }
    if (!layout_.foot.empty()) text += "\n" + std::string(layout_.foot);
    return text;
  }

 private:
  HelpLayout layout_;
  std::map<const CLI::Option*, std::string> names_;
};

// Every operand, however many: a least number that is never reached keeps the library
// taking them one by one, without its reading of "[a,b]" as a list, which a file name
// can look like.
constexpr int kAnyNumber = 1 << 29;

struct Parser {
  CLI::App app;
  std::vector<const CLI::Option*> rows;  // in table order
  const CLI::Option* operands = nullptr;
};

std::unique_ptr<Parser> MakeParser(std::span<const OptionDeclaration> table) {
  auto parser = std::make_unique<Parser>();
  CLI::App& app = parser->app;
  app.set_help_flag();  // --help is a row of the table like any other
  app.allow_extras();   // an unknown option is told in the programs' own words
  // Built for Windows, the library would take "/name" for an option, and so every
  // absolute POSIX path and "/name:value" as well; both programs take "--name" alone.
  app.allow_windows_style_options(false);
  // Each time an option is given counts, in order: the last one given wins.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  for (const OptionDeclaration& declared : table) {
    CLI::Option* option = declared.value.empty() ? app.add_flag(std::string(declared.names))
                                                 : app.add_option(std::string(declared.names));
    option->description(std::string(declared.help))->group(std::string(declared.section));
    if (!declared.value.empty()) option->option_text(std::string(declared.value));
    parser->rows.push_back(option);
  }
  parser->operands = app.add_option("operands")
                         ->expected(kAnyNumber, kAnyNumber)
                         ->allow_extra_args(false)
                         ->group("");
  return parser;
}

}  // namespace

Result<std::vector<GivenArgument>> ParseCommandLine(std::span<const OptionDeclaration> table,
                                                    const std::vector<std::string>& args) {
  using Parsed = Result<std::vector<GivenArgument>>;
  const auto parser = MakeParser(table);
  std::vector<std::string> reversed;  // the library takes them from the back
  reversed.reserve(args.size());
  for (auto arg = args.rbegin(); arg != args.rend(); ++arg) {
    if (arg->find(kMark) != std::string::npos)
      return Parsed::Failure("an argument holds a NUL character");
    std::string marked = *arg;
    if (const auto eq = marked.find('='); eq != std::string::npos) marked.insert(eq + 1, 1, kMark);
    reversed.push_back(std::move(marked));
  }
  try {
    parser->app.parse(reversed);
  } catch (const CLI::ArgumentMismatch&) {
    // Every option takes one value or none, so only the last argument can lack its own.
    return Parsed::Failure("the option " + OptionPart(args.back()) + " needs a value");
  } catch (const CLI::ParseError& e) {
    return Parsed::Failure(e.what());
  }
  for (const std::string& extra : parser->app.remaining()) {
    if (extra == "--") continue;  // the library keeps the end of the options there too
    return Parsed::Failure("unknown option " + OptionPart(extra));
  }

  std::vector<GivenArgument> given;
  std::map<const CLI::Option*, std::size_t> taken;
  for (const CLI::Option* option : parser->app.parse_order()) {
    const std::string& result = option->results().at(taken[option]++);
    if (option == parser->operands) {
      given.push_back({GivenArgument::kOperand, Unmarked(result), false});
      continue;
    }
    const auto row = static_cast<std::size_t>(
        std::find(parser->rows.begin(), parser->rows.end(), option) - parser->rows.begin());
    if (!table[row].value.empty()) {
      given.push_back({row, Unmarked(result), false});
    } else if (result.find(kMark) == std::string::npos) {
      given.push_back({row, {}, result == "false"});
    } else {
      // A switch given "=...": name it as it was typed.
      const auto names = NamesOf(table[row]);
      const auto typed = std::find_if(args.begin(), args.end(), [&](const std::string& arg) {
        return arg.find('=') != std::string::npos &&
               std::find(names.begin(), names.end(), OptionPart(arg)) != names.end();
      });
      return Parsed::Failure("the option " +
                             (typed == args.end() ? names.front() : OptionPart(*typed)) +
                             " takes no value");
    }
  }
  return given;
}

std::string CommandLineHelp(std::span<const OptionDeclaration> table, const HelpLayout& layout) {
  const auto parser = MakeParser(table);
  std::map<const CLI::Option*, std::string> names;
  for (std::size_t row = 0; row < table.size(); ++row) {
    std::string shown;
    for (const std::string& name : NamesOf(table[row])) shown += (shown.empty() ? "" : ", ") + name;
    names.emplace(parser->rows[row], std::move(shown));
  }
  parser->app.formatter(std::make_shared<HelpFormatter>(layout, std::move(names)));
  return parser->app.help();
}

}  // namespace dunefold

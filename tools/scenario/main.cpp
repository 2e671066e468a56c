// vz_scenario: builds the two game databases from the scenario sources, or checks the sources.
#include "events/CommandSignature.h"
#include "scenario/ScenarioChecker.h"
#include "scenario/ScenarioGraph.h"
#include "scenario/ScenarioMapImages.h"
#include "scenario/ScenarioSource.h"
#include "scenario/ScenarioUnused.h"
#include "scenario/ScenarioWriter.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <spawn.h>
#include <sys/wait.h>

namespace {

// Puts the kind after the location: "a.jsonl:3: bad" with kind "error" prints as "a.jsonl:3:
// error: bad". Every line must therefore contain a ": ", and the first one has to end the
// location.
void Print(const std::vector<std::string>& lines, const char* kind) {
    for (const auto& line : lines) {
        std::cerr << line.substr(0, line.find(": ") + 2) << kind << ": " << line.substr(line.find(": ") + 2)
                  << '\n';
    }
}

// Runs Graphviz on the DOT file when it is installed; the DOT file alone is the result otherwise.
void RenderSvg(const std::string& dotFile) {
    const std::string svg = dotFile.substr(0, dotFile.rfind('.')) + ".svg";
    // Kept in a named string because `args` only points at its characters, which must live until
    // the process is started.
    const std::string output = "-o" + svg;
    // The list must end in a null pointer. The casts are there because posix_spawnp takes char*
    // although it does not change the strings.
    std::vector<char*> args{const_cast<char*>("dot"), const_cast<char*>("-Tsvg"),
                            const_cast<char*>(output.c_str()), const_cast<char*>(dotFile.c_str()), nullptr};
    pid_t pid = 0;
    // Looks for dot in PATH and starts it without a shell, so file names with spaces need no
    // quoting. POSIX also lets a failed start show up only as exit status 127 of the child, which
    // then ends in the "dot failed" branch.
    if (posix_spawnp(&pid, "dot", nullptr, nullptr, args.data(), environ) != 0) {
        std::cerr << "dot (Graphviz) is not installed; wrote " << dotFile << " only\n";
        return;
    }
    int status = 0;
    // The exit status has meaning only after a normal exit, so WIFEXITED is tested first; a child
    // ended by a signal counts as failed.
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        std::cerr << "wrote " << dotFile << " and " << svg << '\n';
    } else {
        std::cerr << "dot failed on " << dotFile << '\n';
    }
}

// Returns the exit code of the program: 1 when the DOT file cannot be written, otherwise 0, even
// if no SVG could be made.
int WriteGraph(const scenario::Scenario& data, const std::string& levels, const std::string& out) {
    std::ofstream file(out);
    std::vector<std::string> ignored; // the check reports map faults; the graph draws what reads
    file << scenario::StoryGraph(data, levels.empty()
                                           ? std::map<int, std::vector<int>>{}
                                           : scenario::CheckMapFiles(levels, ignored).entrancesOfMap);
    // Flushing brings out write errors that the buffer would hide, and a file that failed to open
    // fails here as well.
    if (!file.flush()) {
        std::cerr << out << ": cannot be written\n";
        return 1;
    }
    file.close();
    RenderSvg(out);
    return 0;
}

} // namespace

// Exit codes are 0 for success, 1 for a failed run and 2 for a wrong command line. Apart from
// "commands", the modes share option parsing and loading, then branch off one by one; what remains
// at the end is "check".
int main(int argc, char** argv) {
    const std::string usage =
        "usage: vz_scenario build --source DIR --out DIR\n"
        "       vz_scenario check --source DIR [--levels DIR] [--assets DIR] [--scene FILE] [--built DIR]\n"
        "                         [--stamp FILE]\n"
        "       vz_scenario graph --source DIR [--levels DIR] --out FILE.dot\n"
        "       vz_scenario commands --out docs/commands.md\n"
        "       vz_scenario unused --source DIR [--levels DIR] [--assets DIR] [--built DIR]\n";
    if (argc < 2) {
        std::cerr << usage;
        return 2;
    }
    const std::string mode = argv[1];
    // Handled before the options are parsed, since it reads no scenario and the test for --source
    // would refuse it.
    if (mode == "commands") {
        // The command reference, from the same table the game and the checker read rows with.
        if (argc != 4 || std::string(argv[2]) != "--out") {
            std::cerr << usage;
            return 2;
        }
        std::ofstream out(argv[3], std::ios::binary);
        out << CommandSignature::Reference();
        return out ? 0 : 1;
    }
    std::map<std::string, std::string> options;
    // Options come in pairs of name and value, and a repeated one keeps its last value. A name
    // left without a value is not stored here; the argc % 2 test below catches it, as program,
    // mode and pairs make an even count.
    for (int i = 2; i + 1 < argc; i += 2) {
        options[argv[i]] = argv[i + 1];
    }
    // An unknown mode also gets the last set, but the mode test below refuses it.
    const std::set<std::string> known =
        mode == "build"    ? std::set<std::string>{"--source", "--out"}
        : mode == "unused" ? std::set<std::string>{"--source", "--levels", "--assets", "--built"}
        : mode == "graph" ? std::set<std::string>{"--source", "--levels", "--out"}
                          : std::set<std::string>{"--source", "--levels", "--assets", "--scene", "--built",
                                                  "--stamp"};
    bool wellFormed = (mode == "build" || mode == "check" || mode == "graph" || mode == "unused") &&
                      argc % 2 == 0 && options.count("--source") &&
                      (mode == "check" || mode == "unused" || options.count("--out"));
    for (const auto& [key, value] : options) {
        wellFormed = wellFormed && known.count(key);
    }
    if (!wellFormed) {
        std::cerr << usage;
        return 2;
    }
    // From here on options[...] yields an empty string for an option that was not given, and adds
    // it to the map. That is why the test for known names has to come before.
    const std::string source = options["--source"];

    std::vector<std::string> errors;
    scenario::Scenario data = scenario::LoadScenario(source, errors);
    auto structural = scenario::StructuralErrors(data);
    // Reading errors and structural errors share one list, which each mode treats in its own way.
    errors.insert(errors.end(), structural.begin(), structural.end());

    if (mode == "graph") {
        // Errors do not stop the graph; it is drawn from the rows that could be read.
        Print(errors, "warning");
        return WriteGraph(data, options["--levels"], options["--out"]);
    }
    if (mode == "unused") {
        // A list for tidying up: it fails nothing.
        Print(errors, "error");
        for (const std::string& line : scenario::Unused(
                 data, scenario::AssetFolders{options["--levels"], options["--assets"]}, options["--built"])) {
            // The list goes to standard output and the errors to standard error, so the list can
            // be redirected by itself.
            std::cout << line << '\n';
        }
        return 0;
    }
    if (mode == "build") {
        // Any error stops the build before a file is touched. Only reading and structural errors
        // count here; the further checks below run in "check" mode alone.
        if (!errors.empty()) {
            Print(errors, "error");
            std::cerr << errors.size() << " error(s); no database written\n";
            return 1;
        }
        std::string failure;
        if (!scenario::WriteDatabases(data, options["--out"], failure)) {
            std::cerr << failure << '\n';
            return 1;
        }
        return 0;
    }

    std::vector<std::string> warnings;
    auto findings = scenario::CheckScenario(
        data, scenario::AssetFolders{options["--levels"], options["--assets"]}, &warnings);
    // Warnings are printed but not added to `errors`, so they do not affect the exit code.
    Print(warnings, "warning");
    errors.insert(errors.end(), findings.begin(), findings.end());
    if (const std::filesystem::path scene = options["--scene"]; !scene.empty()) {
        // The scene lives in <assets>/scenes/; its templates are named from <assets>.
        scenario::MapImageTemplates templates;
        std::string failure;
        if (scenario::ReadMapImageTemplates(scene, templates, failure)) {
            auto pictures = scenario::CheckMapImages(data, templates, scene.parent_path().parent_path(),
                                                     options["--levels"]);
            errors.insert(errors.end(), pictures.begin(), pictures.end());
        } else {
            // A scene that cannot be read counts as one more problem, and the checks after it
            // still run.
            errors.push_back(failure);
        }
    }
    // Needs both folders, so it is skipped when either is not given.
    if (!options["--built"].empty() && !options["--assets"].empty()) {
        auto pivots = scenario::CheckMapPivots(options["--assets"], options["--built"]);
        errors.insert(errors.end(), pivots.begin(), pivots.end());
    }
    if (!errors.empty()) {
        Print(errors, "error");
        std::cerr << errors.size() << " problem(s) in " << source << '\n';
        return 1;
    }
    // Reached only without errors. A failed check returns earlier and leaves a stamp from a
    // previous run as it was.
    if (!options["--stamp"].empty()) {
        std::ofstream(options["--stamp"]) << "ok\n";
    }
    return 0;
}

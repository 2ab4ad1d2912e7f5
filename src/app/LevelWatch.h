#pragma once
// The clock on a level of a run played by taps (the sim, the default run): from the level's
// first load to its results, then from its results to the next level's load. A level that
// loads itself again before its results is the same level, still on the clock (a fade that
// loads it for ever), and a results screen that never goes on is caught too (a button that
// calls nothing, tapped at every frame).
#include <fmt/format.h>

#include <string>

namespace horde {

class LevelWatch {
  public:
    // A level's handler is new, at session second `at`.
    void LevelStarted(double at) {
        if (watching_ && !resultsShown_) {
            ++reloads_;
            return;
        }
        watching_ = true;
        resultsShown_ = false;
        from_ = levelFrom_ = at;
        reloads_ = 0;
    }
    void ResultsShown(double at) {
        resultsShown_ = true;
        from_ = at;
    }
    // When the level watched first loaded.
    double levelFrom() const { return levelFrom_; }

    // Empty while the level is within `limit` seconds of its load (or of its results); else
    // what it never reached, naming it and the scene the run is in.
    std::string Overdue(double now, double limit, const std::string& level,
                        const std::string& inScene) const {
        if (!watching_ || now - from_ <= limit)
            return {};
        if (resultsShown_)
            return fmt::format("{}: no next level {} s after its results (in {})", level, limit,
                               inScene);
        return fmt::format("{}: no results {} s after its load{}", level, limit,
                           reloads_ ? fmt::format(" (loaded again {} times)", reloads_) : "");
    }

  private:
    bool watching_ = false;
    bool resultsShown_ = false;
    double from_ = 0;       // the load, or the results
    double levelFrom_ = 0;  // the first load
    int reloads_ = 0;
};

}  // namespace horde

#pragma once
// The flows' screens as the real windows, shown modally through the services. A window opened
// while another of the flow is open (a box from a save that window runs) goes over that one.
// Each window's method is defined beside the window, in its own source file.
#include <vector>

#include "shell/Screens.h"

class QWidget;

namespace vlt::ui {

struct Services;

class WindowScreens : public Screens {
 public:
  // `parent`: the window the flow starts from; both must outlive this object.
  WindowScreens(const Services& services, QWidget* parent) : services_(services), base_(parent) {}

  Outcome EditClientInfo(const ClientRecord& stored, int storedClients,
                         const SaveRecord& save) override;
  Outcome Verify(const std::string& storedResponses, const SaveAnswers& save) override;
  bool RetrySave(SaveKind kind, const std::string& reason) override;

 private:
  // While it lives, `window` is the parent of what the flow shows next.
  class Over {
   public:
    Over(WindowScreens& screens, QWidget* window) : screens_(screens) {
      screens_.open_.push_back(window);
    }
    ~Over() { screens_.open_.pop_back(); }
    Over(const Over&) = delete;
    Over& operator=(const Over&) = delete;

   private:
    WindowScreens& screens_;
  };

  // The window the next one goes over.
  QWidget* Parent() const { return open_.empty() ? base_ : open_.back(); }

  const Services& services_;
  QWidget* base_;
  std::vector<QWidget*> open_;
};

}  // namespace vlt::ui

#pragma once

#include <QString>

// The address box of the home page panel, as the guard sees it.
class HomePageView {
  public:
    virtual ~HomePageView() = default;
    virtual QString homeUrlText() const = 0;
    virtual void setHomeUrlText(const QString& text) = 0;
    virtual void focusHomeUrl() = 0;
};

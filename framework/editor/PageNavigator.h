#pragma once

class OrvanePage;

/** What a page asks of the editor showing it: to show another page or the main
    page. The editor implements it; a page knows only this, so pages and the
    editor that hosts them do not depend on each other. Message thread only. */
class PageNavigator
{
public:
    virtual ~PageNavigator() = default;

    /** Shows the page (null: nothing). The current page is detached first. */
    virtual void showPage (OrvanePage* page) = 0;
    /** Shows the main page; nothing before the editor has built its pages. */
    virtual void showMainPage() = 0;
};

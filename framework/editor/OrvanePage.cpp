/*
 * Page requests go through the navigator, which is set only on show, so a hidden page's requests
 * do nothing.
 */
#include "OrvanePage.h"

void OrvanePage::goBack()
{
    if (navigator != nullptr)
        navigator->showMainPage();
}

void OrvanePage::navigateTo (OrvanePage* other)
{
    if (navigator != nullptr)
        navigator->showPage (other);
}

void OrvanePage::setNavigator (PageNavigator* editor)
{
    navigator = editor;
}

void OrvanePage::clearNavigator()
{
    navigator = nullptr;
}

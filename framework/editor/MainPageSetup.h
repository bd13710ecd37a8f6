#pragma once

class ManagedOpenGLRenderer;
class ManagedTimerSource;
class PageNotices;

/** Which of the editor's main pages a page is: the live one under the navigation bar,
    or one of the two inert copies the preset library and save pages show. */
enum class MainPageRole
{
    live,
    preview
};

/** What the editor shell hands each main page it builds. */
struct MainPageSetup
{
    /** The editor's one tick; outlives the page. */
    ManagedTimerSource& timers;
    MainPageRole role = MainPageRole::live;
    /** The editor's renderer while its OpenGL context is attached, else null; it
        outlives the page. Previews get it too: a page's scheme sets the colour every
        frame starts from, whichever page is on show. */
    ManagedOpenGLRenderer* renderer = nullptr;
    /** Whether this page's displays draw through the renderer (the live page only). */
    bool drawsThroughOpenGL = false;
    /** Where the editor hands on what its processor tells the pages, or null (a page
        built without an editor); it outlives the page. */
    PageNotices* notices = nullptr;

    /** The renderer the page's OpenGL displays register with, or null for software. */
    ManagedOpenGLRenderer* displayRenderer() const noexcept { return drawsThroughOpenGL ? renderer : nullptr; }
    bool isLive() const noexcept { return role == MainPageRole::live; }
};

#pragma once

#include <array>

// The "Bible &Stories" menu: submenus of well-known passages, each entry a fixed jump.
namespace text {

struct StoryMenu
{
    const char *name;    // objectName of the submenu
    const char *caption;
};

struct Story
{
    int menu;            // index into storyMenus()
    const char *name;    // objectName of the entry
    const char *caption;
    const char *book;    // a book of the book table
    int chapter;
};

const std::array<StoryMenu, 8> &storyMenus();
const std::array<Story, 35> &stories();

} // namespace text

/*
 * Supplies two fixed tables, one of submenus and one of the passages listed under them. A passage
 * names its submenu by position in the first table, counted from 0, so the two must be changed
 * together. Each table is made once and handed out by constant reference.
 */
#include "stories.h"

namespace text {

// The order carries meaning: a submenu put in before the end moves the later ones, and the first
// number of their entries in stories() must move with them. Fewer than eight rows would still
// compile and leave null names at the end.
const std::array<StoryMenu, 8> &storyMenus()
{
    static const std::array<StoryMenu, 8> menus = {{
        {"dd2", "The Beginning"},
        {"dd3", "Abraham"},
        {"dd4", "Noah"},
        {"ddd8", "Moses"},
        {"dd5", "David"},
        {"dd6", "Peter"},
        {"dd7", "Paul"},
        {"dd8", "Jesus"},
    }};
    return menus;
}

// The first number runs from 0 to 7, and entries of one submenu stand together. Captions can read
// on from the submenu's: 4 is "David", so "And Goliath" belongs to him and leads to 1 Samuel 17.
// The count of 35 stands in the header too, so a new entry changes both.
const std::array<Story, 35> &stories()
{
    static const std::array<Story, 35> entries = {{
        {0, "ss3", "Adam and Eve", "Genesis", 2},
        {0, "sss4", "Cain and Abel", "Genesis", 4},
        {0, "ss4", "The Tower of Babel", "Genesis", 11},
        {1, "ss1", "God's Covenent", "Genesis", 15},
        {1, "ss5", "Three Visitors", "Genesis", 18},
        {1, "ss6", "Tested", "Genesis", 22},
        {2, "ss7", "The Flood", "Genesis", 6},
        {2, "sss8", "Noah's Ark", "Genesis", 6},
        {2, "ss2", "God's Covenent", "Genesis", 9},
        {3, "jj8", "The Ten Commandments", "Exodus", 20},
        {3, "ss8", "The Burning Bush", "Exodus", 3},
        {3, "ss9", "Crossing the Sea", "Exodus", 13},
        {3, "sss1", "At Sinia", "Exodus", 19},
        {4, "aaa3", "And Samuel", "1 Samuel", 16},
        {4, "sss3", "And Goliath", "1 Samuel", 17},
        {4, "aaa4", "And Saul", "1 Samuel", 19},
        {4, "aaa5", "Becomes a King", "2 Samuel", 5},
        // Peter's denial is told in Matthew 26 (69-75).
        {5, "ddd1", "Disowns Jesus", "Matthew", 26},
        {5, "aaa9", "Reinstated", "John", 21},
        {5, "aaa8", "Heals a Beggar", "Acts", 3},
        {5, "sss7", "Escaping from Prison", "Acts", 12},
        {6, "dddd5", "First Journey", "Acts", 13},
        {6, "ddd4", "In Prison", "Acts", 16},
        {6, "ddd3", "Shiprecked", "Acts", 27},
        {6, "ddd2", "Preaches in Rome", "Acts", 28},
        {7, "gg5", "His Birth", "Luke", 2},
        {7, "gg1", "Changing Water to Wine", "John", 2},
        {7, "ff9", "Healing the Sick", "Mark", 1},
        {7, "ff8", "Walking on Water", "Matthew", 14},
        {7, "ff6", "At the Temple", "Mark", 11},
        {7, "ff5", "The Last Supper", "John", 13},
        {7, "ff4", "On Trial", "Matthew", 27},
        {7, "ff3", "Crusifiction", "Matthew", 27},
        {7, "ff2", "After his Death", "John", 20},
        {7, "ff1", "Return to Heaven", "Luke", 24},
    }};
    return entries;
}

} // namespace text

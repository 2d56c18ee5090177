#pragma once

#include <QString>
#include <map>
#include <optional>

// The Sonos players a demo simulates, by udn, as the gateway bridges them: each plays a track
// in a group with two more rooms and offers two favourites, and follows the commands the
// player views send ("execcommandSONOS" + udn + "§" + word). Their documents are read under
// "sonosext-" and "sonosbas-" + udn, Base64 of UTF-8 JSON, as the gateway answers them.
class DemoSonos
{
public:
    // The document of such a key; nothing for any other key.
    std::optional<QString> status(const QString &key);
    // Applies a player's command; false (nothing changed) for any other group.
    bool command(const QString &group, const QString &value);

private:
    struct Player
    {
        bool playing = true;
        bool muted = false;
        bool shuffle = false;
        int repeat = 0; // 0 off, 1 all, 2 one
        int volume = 35;
        int track = 0;
        bool kitchenInGroup = false;
    };

    std::map<QString, Player> m_players;
};

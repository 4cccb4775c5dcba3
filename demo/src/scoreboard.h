#pragma once

#include <QByteArray>
#include <QHash>

// Each player's best score and how many scores they sent, in memory while the platform runs.
class ScoreBoard {
public:
    struct Standing {
        int best = 0;
        int count = 0;
    };

    // Counts the player's score and returns their standing with it.
    Standing Add(const QByteArray& player, int score);

private:
    QHash<QByteArray, Standing> m_players;
};

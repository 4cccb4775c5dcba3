#include "scoreboard.h"

#include <algorithm>

ScoreBoard::Standing ScoreBoard::Add(const QByteArray& player, int score)
{
    const auto known = m_players.constFind(player);
    Standing standing = known == m_players.constEnd() ? Standing{score, 0} : *known;
    standing.best = std::max(standing.best, score);
    ++standing.count;
    m_players.insert(player, standing);
    return standing;
}

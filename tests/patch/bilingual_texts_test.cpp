#include <gtest/gtest.h>

#include "bilingual_texts.h"

using namespace patch;

TEST(Texts, HealthyParagraphIsOneSentence) {
    EXPECT_EQ(HealthParagraph(0, 0, 0, 0),
              "Здоровый образ жизни, целомудрие в сочетании с частыми тренировками пси-мастерства "
              "способствовали формированию крепкого здоровья у Dedor, он неплохо держит удар. ");
    EXPECT_EQ(HealthParagraph(0, 0, 1, 1),
              "Healthy lifestyle, modesty combined with frequent psi-skill trainings could not save him from the "
              "attacks of space fever. Zavur is ill now, and he has a weak health and not enough endurance for "
              "enemy kicks. ");
}

TEST(Texts, VerdictBuckets) {
    EXPECT_NE(VerdictText(3, 0, 0), VerdictText(4, 0, 0));
    EXPECT_EQ(VerdictText(1, 0, 1), VerdictText(3, 0, 1));
    EXPECT_NE(VerdictText(9, 1, 1), VerdictText(10, 1, 1));
    EXPECT_EQ(VerdictText(0, 0, 1), "We all certainly have a chance for salvation. Zavur is our hope and the Galaxy "
                                    "will surely be saved from the Great Evil. ");
    EXPECT_EQ(EnemyShipsText(1 / 2, 0), EnemyShipsText(0, 0));
    EXPECT_EQ(EnemyShipsText(8 / 2, 1), "The enemy is very strong, there are no poorly ships.");
}

TEST(Texts, NovaDemandAndRouteDoom) {
    EXPECT_NE(NovaStorageText(1, 1).find("you just run 1 explosion of Nova bomb at full power. "), std::string::npos);
    EXPECT_NE(NovaStorageText(3, 0).find("не менее, чем 3 пуска бомбы Нова на максимуме мощности. "), std::string::npos);
    EXPECT_EQ(RouteDoomText(2, 1), "When Dark Beings destroy 20 star systems, it will be over...");
    EXPECT_EQ(ReportSectionTitle(4, 0), "ЧЁРНЫЕ СУЩЕСТВА");
    EXPECT_EQ(DegradationEpithet(6, 1), "bastard");
    EXPECT_EQ(PsionicRankText(3, 1), "bletcherous");
}

TEST(Texts, EveryParagraphOfBothLanguagesEndsWithABlank) {
    for (int lang = 0; lang <= 1; ++lang)
        for (int d = 0; d <= 6; ++d) {
            EXPECT_EQ(DegradationStory(d, lang).back(), ' ');
            EXPECT_EQ(GodsParagraph(d, lang).back(), ' ');
            for (int p = 0; p <= 3; ++p) {
                EXPECT_EQ(PsionicsParagraph(d, p, lang).back(), ' ');
                for (int h = 0; h <= 1; ++h) EXPECT_EQ(HealthParagraph(d, p, h, lang).back(), ' ');
            }
        }
}

/*
 * Tests for the patch's text tables, where lang 0 selects Russian and lang 1 English. They pin
 * some texts word for word, check that paragraphs end in a blank, and check that each text
 * survives a round trip through code page 1251. They also check that each selector value of a
 * family gives its own text. every_text collects the texts of the families for one language, and
 * distinct counts the different strings a family yields over a range of selectors.
 */
#include <gtest/gtest.h>

#include <set>

#include "bilingual_texts.h"
#include "vcl/files.h"
#include "vcl/cp1251.h"

using namespace patch;

TEST(Texts, HealthyParagraphIsOneSentence) {
    // Arguments follow the loops below: degradation d, psionics p, health h, then language. The
    // healthy text (h 0) is one sentence here, while the ill English text adds a second.
    EXPECT_EQ(HealthParagraph(0, 0, 0, 0),
              "Здоровый образ жизни, целомудрие в сочетании с частыми тренировками пси-мастерства "
              "способствовали формированию крепкого здоровья у Dedor, он неплохо держит удар. ");
    EXPECT_EQ(HealthParagraph(0, 0, 1, 1),
              "Healthy lifestyle, modesty combined with frequent psi-skill trainings could not save him from the "
              "attacks of space fever. Zavur is ill now, and he has a weak health and not enough endurance for "
              "enemy kicks. ");
}

TEST(Texts, VerdictBuckets) {
    // Totals fall into buckets: 3 and 4 differ, 1 and 3 match, 9 and 10 differ. So bucket edges
    // lie between 3 and 4 and between 9 and 10.
    EXPECT_NE(VerdictText(3, 0, 0), VerdictText(4, 0, 0));
    EXPECT_EQ(VerdictText(1, 0, 1), VerdictText(3, 0, 1));
    EXPECT_NE(VerdictText(9, 1, 1), VerdictText(10, 1, 1));
    EXPECT_EQ(VerdictText(0, 0, 1), "We all certainly have a chance for salvation. Zavur is our hope and the Galaxy "
                                    "will surely be saved from the Great Evil. ");
    // The selectors are integer quotients: 1 / 2 is 0, so both calls must match, and 8 / 2 is 4,
    // the highest index every_text asks for.
    EXPECT_EQ(EnemyShipsText(1 / 2, 0), EnemyShipsText(0, 0));
    EXPECT_EQ(EnemyShipsText(8 / 2, 1), "The enemy is very strong, there are no poorly ships.");
}

TEST(Texts, NovaDemandAndRouteDoom) {
    // NovaStorageText puts the launch count into the sentence, so only the part holding it is
    // searched for.
    EXPECT_NE(NovaStorageText(1, 1).find("you just run 1 explosion of Nova bomb at full power. "), std::string::npos);
    EXPECT_NE(NovaStorageText(3, 0).find("не менее, чем 3 пуска бомбы Нова на максимуме мощности. "), std::string::npos);
    EXPECT_EQ(RouteDoomText(2, 1), "When Dark Beings destroy 20 star systems, it will be over...");
    EXPECT_EQ(ReportSectionTitle(4, 0), "ЧЁРНЫЕ СУЩЕСТВА");
    EXPECT_EQ(DegradationEpithet(6, 1), "bastard");
    EXPECT_EQ(PsionicRankText(3, 1), "bletcherous");
}

TEST(Texts, EveryParagraphOfBothLanguagesEndsWithABlank) {
    // Same selector ranges as every_text: d from 0 to 6, p from 0 to 3, h from 0 to 1.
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

namespace {

// Every text of every family, for both languages.
std::vector<std::string> every_text(int lang) {
    std::vector<std::string> all;
    const MainFormTexts& t = MainTexts(lang);
    // Each form caption and message is a const char* field of MainFormTexts, and emplace_back
    // turns each one into a std::string.
    for (const char* s : {t.FormCaption, t.BitBtn1, t.BitBtn2, t.GroupBox1, t.GroupBox2, t.Label26, t.LossMark,
                          t.Label11, t.Label12, t.Label13, t.BitBtn3Hint, t.Memo1Hint, t.BitBtn4Hint, t.BitBtn5Hint,
                          t.Button2Hint, t.Success, t.MissingGameProgram, t.WrongGameProgram,
                          t.UnreadableGameProgram, t.UnknownGameProgram, t.NotPatched, t.NotRestored,
                          t.ReportNotWritten})
        all.emplace_back(s);
    // Abilities are numbered from 1 to 10 and Nova launches below from 1 to 3, while the other
    // families start at 0.
    for (int a = 1; a <= 10; ++a) all.emplace_back(AbilityName(a, lang));
    for (int d = 0; d <= 6; ++d) {
        all.push_back(DegradationEpithet(d, lang));
        all.push_back(DegradationStory(d, lang));
        all.push_back(GodsParagraph(d, lang));
        for (int p = 0; p <= 3; ++p) {
            all.push_back(PsionicsParagraph(d, p, lang));
            for (int h = 0; h <= 1; ++h) all.push_back(HealthParagraph(d, p, h, lang));
        }
    }
    for (int p = 0; p <= 3; ++p) all.push_back(PsionicRankText(p, lang));
    for (int h = 0; h <= 1; ++h) {
        all.push_back(HealthWord(h, lang));
        for (int total = 0; total <= 10; ++total) all.push_back(VerdictText(total, h, lang));
    }
    all.push_back(AbilityOneWarning(lang));
    for (int n = 1; n <= 3; ++n) {
        all.push_back(NovaLaunchWord(n, lang));
        all.push_back(NovaStorageText(n, lang));
    }
    for (int level = 0; level <= 3; ++level) all.push_back(StasisStorageText(level, lang));
    all.push_back(StasisWarning(lang));
    for (int i = 0; i <= 2; ++i) all.push_back(LinksDamageText(i, lang));
    for (int i = 0; i <= 4; ++i) all.push_back(EnemyShipsText(i, lang));
    for (int i = 0; i <= 3; ++i) {
        all.push_back(RouteTimeText(i, lang));
        all.push_back(RouteDoomText(i, lang));
    }
    for (int i = 0; i <= 4; ++i) all.push_back(ReportSectionTitle(i, lang));
    all.push_back(SafeLaunchTitle(lang));
    return all;
}

template <class F>
size_t distinct(int from, int to, F text) {
    std::set<std::string> seen;
    for (int i = from; i <= to; ++i) seen.insert(text(i));
    return seen.size();
}

}  // namespace

TEST(Texts, EveryVariantExistsInBothLanguagesAndSurvivesTheCodePage) {
    for (int lang = 0; lang <= 1; ++lang)
        for (const std::string& text : every_text(lang)) {
            // The round trip turns the text into code page 1251 and back, so any character lost on
            // the way makes the result differ from the original.
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(vcl::Cp1251ToUtf8(vcl::Utf8ToCp1251(text)), text) << text;
            // Because a '?' here is taken as a character without a code, no text may contain a
            // literal question mark either.
            EXPECT_EQ(vcl::Utf8ToCp1251(text).find('?'), std::string::npos) << text;  // every character has a code
            if (lang == 1) {
                // ASSERT ends the whole test at the first non-ASCII byte, so one bad English text
                // stops the scan of every later text.
                for (unsigned char c : text) ASSERT_LT(c, 0x80) << text;  // English is plain ASCII
            }
        }
}

TEST(Texts, EveryFamilyHasAVariantPerSelector) {
    for (int lang = 0; lang <= 1; ++lang) {
        EXPECT_EQ(distinct(0, 6, [&](int d) { return DegradationStory(d, lang); }), 7u);
        EXPECT_EQ(distinct(0, 6, [&](int d) { return GodsParagraph(d, lang); }), 7u);
        // One index covers the 7 × 4 grid: d is i / 4 and p is i % 4. For example, i 13 gives d 3
        // and p 1.
        EXPECT_EQ(distinct(0, 27, [&](int i) { return PsionicsParagraph(i / 4, i % 4, lang); }), 28u);
        // Only the ill paragraphs (h 1) are required to differ here; this test does not compare
        // the healthy ones.
        EXPECT_EQ(distinct(0, 27, [&](int i) { return HealthParagraph(i / 4, i % 4, 1, lang); }), 28u);
        EXPECT_EQ(distinct(0, 3, [&](int i) { return StasisStorageText(i, lang); }), 4u);
        EXPECT_EQ(distinct(0, 3, [&](int i) { return RouteTimeText(i, lang); }), 4u);
        EXPECT_EQ(distinct(1, 3, [&](int i) { return NovaStorageText(i, lang); }), 3u);
        // i from 0 to 4 gives totals 0, 3, 6, 9, 12 with h 0, and i from 5 to 9 the same totals
        // with h 1 (i 7 gives total 6, ill). So each health state has at least five distinct
        // verdicts.
        EXPECT_EQ(distinct(0, 9, [&](int i) { return VerdictText(i < 5 ? 3 * i : 3 * (i - 5), i >= 5, lang); }),
                  10u);
    }
}

TEST(Texts, QuotedTextsAreExact) {
    // All texts are built when the array is made, before any comparison. The Nova case compares
    // only the tail from "To complete" onward.
    const struct {
        std::string text, expected;
    } cases[] = {
        {GodsParagraph(0, 0), "Боги благоволят Шаалю и в трудную минуту они, вне всякого сомнения, помогут ему. "},
        {GodsParagraph(5, 1), "Gods do not like Zavur for his sins and bad habits, and in difficult times they are "
                              "unlikely to help him. "},
        {HealthParagraph(1, 0, 0, 0), "Весёлая разгульная жизнь в сочетании с частыми тренировками пси-мастерства "
                                      "способствовала формированию  крепкого здоровья у Dedor, он неплохо держит "
                                      "удар. "},
        {HealthParagraph(6, 2, 0, 1), "Abundant set of bad habits and horrible vices combined with sporadic of "
                                      "psi-skill trainings and did not prevent to the presence of Zavur's excellent "
                                      "health, and now his endurance is good. "},
        {HealthParagraph(0, 0, 1, 0), "Здоровый образ жизни, целомудрие в сочетании с частыми тренировками "
                                      "пси-мастерства так и не смогли избавить его от приступов космической "
                                      "лихорадки. Divuv болен и плохо держит удар. "},
        {AbilityOneWarning(1), "WARNING! - Without the ability to temporarily enter into a state of the Molten Man "
                               "you are likely to perish in the ship of Dark Beings, just incredible fortune will "
                               "save you. Good luck ..."},
        {NovaStorageText(2, 1).substr(NovaStorageText(2, 1).find("To complete")),
         "To complete destroy of the protective shield ship Dark Beings - Didoz Uraz, you will need to perform, not "
         "less of 2 explosions of Nova bomb at full power. "},
        {LinksDamageText(2, 0), "Из-за споров в вопросах обслуживания, утеряно 6 пограничных переходов. "},
        {RouteDoomText(0, 0), "После того, как Чёрные Существа уничтожат 40 звёздных систем, будет уже слишком "
                              "поздно..."},
        {StasisWarning(0), "ВНИМАНИЕ! - Для вашей безопасности избегайте использования неполностью собраного "
                           "Стазиса при взрыве Новы на максимуме мощности. "},
        {MainTexts(0).Label13, "САМОЧУВСТВИЕ DEDOR"},
        {MainTexts(1).FormCaption, "KELVA DRUNE, difficult settings patch"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(Texts, AFailedWriteEndsLikeEveryRefusal) {
    // The error carries the temporary file's full path. The message shows it relative to the game
    // folder, with a backslash and without the .tmp~ suffix, so /game/PACS/stars.dat.tmp~ becomes
    // PACS\stars.dat. The error code becomes a reason in words.
    const vcl::EInOutError full("no space", "/game/PACS/stars.dat.tmp~", std::make_error_code(std::errc::no_space_on_device));
    EXPECT_EQ(WriteFailureText(full, "/game", 0),
              "ошибка чтения или записи файла PACS\\stars.dat (диск заполнен). Файлы не изменены.");
    EXPECT_EQ(WriteFailureText(full, "/game", 1), "cannot read or write PACS\\stars.dat (the disk is full). No file was changed.");
}

#include "screens/news/NewsScenes.h"

#include "core/App.h"
#include "platform/SceneManager.h"
#include "screens/news/ArticlePage.h"
#include "screens/news/ArticleScreen.h"
#include "screens/news/NewsListScreen.h"

void registerNewsScenes(App &app) {
    tl::SceneManager &scenes = app.rt().scenes();
    scenes.add(QStringLiteral("noticias"), [&app] { return new NewsListScreen(app); });
    for (const ArticlePage &page : ArticlePage::all())
        scenes.add(QString::fromLatin1(page.scene),
                   [&app, &page] { return new ArticleScreen(app, page); });
}

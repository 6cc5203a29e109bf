// SPDX-FileCopyrightText: 2026 Launcher contributors
// SPDX-License-Identifier: MIT-0
// The page in Japanese: every text of the English catalogue (languages/en.js, the
// build's fields and levels, refusals.js), by the same keys, with the same placeholders.
// Explorer's words are meant as the Details tab of a Japanese Windows shows them, not
// yet checked on Windows: 詳細, ファイル バージョン and 製品バージョン as Microsoft's
// Japanese docs name them (learn.microsoft.com/ja-jp/aspnet/core/host-and-deploy/
// aspnet-core-module); ファイルの説明, 製品名, 著作権 and 言語 as a user's screenshot of the
// tab has them (github.com/ryotayama/hayaemon_windows/issues/239); the language names as
// Microsoft's Japanese docs write them (英語 (米国), 日本語 (日本), 中国語 (簡体字、中国));
// 種類, アプリケーション, サイズ and バイト as Windows' General tab has them.
export default {
  tag: 'ja',
  name: '日本語',
  page: {
    title: 'ランチャーのブランド設定',
    intro: 'プログラムに、あなたのツールの名前、アイコン、バージョン情報、Windows に求める権限を設定します。'
      + 'すべてはこのページの中、このコンピューター上で行われ、どこにも何も送信されません。'
      + '先にブランドを設定し、その後でブランド設定したプログラムに署名してください。',
    language: '言語',
    machine: 'マシン',
    x86: '32 ビット (x86)、すべての Windows 用',
    x64: '64 ビット (x64)',
    arm64: 'ARM 版 Windows (ARM64)',
    programFile: 'プログラム ファイル',
    programFileHelp: 'または、ブランド設定するプログラムのコピー: 以前にブランド設定したもの、または独自にビルドしたもの',
    versionInformation: 'バージョン情報 (プロパティ、詳細)',
    versionLanguage: 'バージョン情報の言語',
    versionLanguageHelp: 'エクスプローラーがバージョン情報の言語として表示する言語',
    iconAt: '{size} ピクセルのアイコン',
    pixels: '{size} ピクセル',
    saveIcon: 'このアイコンを .ico ファイルとして保存',
    download: 'ブランドを設定してダウンロード',
    signing: 'ブランド設定したコピーは Windows にとって新しいファイルです。署名されるまで SmartScreen が警告し、'
      + 'スマート アプリ コントロールがブロックすることがあります。Windows が信頼する証明書とタイムスタンプで、'
      + 'ブランド設定したプログラムに署名してください。',
    branded: '{fileName} のブランドを設定しました: {size} バイト。',
    tookProgram: '{fileName} をブランド設定するプログラムにしました。',
    tookIcon: '{fileName} をアイコンにしました。',
    fault: '問題が発生しました: {message}',
    explorer: 'エクスプローラーでの表示',
    licences: 'ライセンス',
    ownLicence: 'このページとランチャー: {licence}',
    bundledLicences: 'このページには次のパッケージが含まれ、それぞれ独自のライセンスに従います:',
  },
  explorer: {
    details: 'プロパティ、詳細',
    fileDescription: 'ファイルの説明',
    type: '種類',
    application: 'アプリケーション',
    fileVersion: 'ファイル バージョン',
    productName: '製品名',
    productVersion: '製品バージョン',
    copyright: '著作権',
    size: 'サイズ',
    bytes: '{count} バイト',
    language: '言語',
  },
  fields: {
    'file-name': { name: 'ファイル名', help: 'プログラムのファイル名 (.exe を除く)' },
    icon: { name: 'アイコン', help: '.ico ファイルまたは .png 画像。選ばなければプログラム自身のアイコンのまま' },
    'product-name': { name: '製品名', help: 'バージョン情報の製品名' },
    'file-description': { name: 'ファイルの説明', help: 'バージョン情報のファイルの説明' },
    company: { name: '会社名', help: 'バージョン情報の会社名' },
    copyright: { name: '著作権', help: 'バージョン情報の著作権' },
    'file-version': { name: 'ファイル バージョン', help: '0 から 65535 までの数を 1 個から 4 個、たとえば 2.1.0.0' },
    'product-version': { name: '製品バージョン', help: '0 から 65535 までの数を 1 個から 4 個、たとえば 2.1.0.0' },
    rights: {
      name: '権限',
      help: 'プログラムが Windows に求める権限: asInvoker、highestAvailable、requireAdministrator のいずれか',
    },
  },
  levels: {
    asInvoker: 'どんな名前でも管理者権限を求めません (そうでなければ Windows は setup.exe、install.exe、'
      + 'update.exe という名前のプログラムに求めます)。バッチ ファイルはユーザーの標準の権限で実行されます。',
    highestAvailable: '最初に UAC のプロンプトが表示されます。管理者はそこで確認し、ほかのユーザーには確認されず、'
      + '自分の権限で実行されます。',
    requireAdministrator: '常に最初に UAC のプロンプトが表示され、管理者でないユーザーはそこで管理者のパスワードを入力します。',
  },
  // Windows' names of the version languages (version-languages.js), by tag.
  versionLanguages: {
    'en-US': '英語 (米国)',
    'en-GB': '英語 (英国)',
    'zh-CN': '中国語 (簡体字、中国)',
    'zh-TW': '中国語 (繁体字、台湾)',
    'ja-JP': '日本語 (日本)',
    'ko-KR': '韓国語 (韓国)',
    'de-DE': 'ドイツ語 (ドイツ)',
    'fr-FR': 'フランス語 (フランス)',
    'es-ES': 'スペイン語 (スペイン)',
    'es-MX': 'スペイン語 (メキシコ)',
    'it-IT': 'イタリア語 (イタリア)',
    'pt-BR': 'ポルトガル語 (ブラジル)',
    'pt-PT': 'ポルトガル語 (ポルトガル)',
    'ru-RU': 'ロシア語 (ロシア)',
    'pl-PL': 'ポーランド語 (ポーランド)',
    'tr-TR': 'トルコ語 (トルコ)',
    'nl-NL': 'オランダ語 (オランダ)',
    'sv-SE': 'スウェーデン語 (スウェーデン)',
  },
  refusals: {
    notAWindowsProgram: 'このファイルは x86、x64、ARM64 用の Windows プログラムではありません。',
    programBroken: 'この Windows プログラムは壊れています: ヘッダーを読み取れません。',
    libraryNotProgram: 'このファイルはライブラリ (DLL) で、プログラムではありません: Windows はプログラムとして起動しません。',
    notForTheDesktop: 'このファイルは{kind}で、Windows デスクトップ用のプログラムではありません。',
    unknownSubsystem: 'このファイルは不明なシステム (サブシステム {subsystem}) 用のプログラムで、'
      + 'Windows デスクトップ用のプログラムではありません。',
    signedProgram: 'このプログラムは署名されており、ブランド設定すると署名が壊れます。'
      + '署名のないコピーに先にブランドを設定し、その後でブランド設定したプログラムに署名してください。',
    carriesSymbolTable: 'このプログラムにはまだシンボル テーブルがあり、ブランド設定で壊れます。'
      + 'シンボル テーブルを取り除いて (strip で、またはリンク時に -s で) からブランドを設定してください。',
    resourcesBroken: 'このプログラムのリソースを読み取れません。',
    notOneOfOurs: 'このプログラムにはバージョン情報かマニフェストがありません: このプロジェクトのプログラムではありません。',
    versionInfoBroken: 'このプログラムのバージョン情報を読み取れません。',
    manifestBroken: 'このプログラムのマニフェストを読み取れません。',
    manifestWithoutLevel: 'プログラムのマニフェストが実行レベルを求めていません。',
    programIconBroken: 'このプログラムのアイコンを読み取れません。',
    notAnIcon: 'アイコンは .ico か .png のファイルにしてください。',
    iconFileBroken: 'この .ico ファイルは壊れています: 読み取れません。',
    pictureBroken: 'この PNG 画像は壊れています: 読み取れません。',
    pictureTooLarge: 'この画像は {width} × {height} ピクセルです: アイコンの画像は一辺 {maxSide} ピクセルまでです。',
    noFileName: 'プログラムのファイル名を入力してください。',
    badFileNameCharacter: 'ファイル名には \\ / : * ? " < > | と制御文字を使えません。',
    badFileNameEnd: 'ファイル名の最後をピリオドや空白にはできません。',
    reservedFileName: '「{name}」は Windows がデバイス用に予約している名前です: 別の名前にしてください。',
    badVersion: '「{version}」はバージョンではありません: 0 から 65535 までの数を 1 個から 4 個、ピリオドで区切って'
      + '入力してください (たとえば 2.1.0.0)。',
    badLevel: '「{level}」は権限のレベルではありません: {levels} のいずれかを指定してください。',
    badVersionLanguage: '「{language}」はバージョン情報の言語ではありません: {languages} のいずれかを指定してください。',
    noProgramChosen: '上でプログラムを選ぶか、プログラムを開いてください。',
    fileUnreadable: '{file}「{path}」を読み取れません: {reason}。',
    fileUnwritable: '「{path}」に書き込めません: {reason}。',
    droppedFileUnreadable: '{fileName} を読み取れません。',
    droppedOneOfEach: '{fileName} は使いません: プログラムとアイコンを一つずつドロップしてください。',
    droppedPictureRefused: '{fileName} は{picture}です: アイコンは .ico か .png のファイルにしてください。',
    droppedFileUnknown: '{fileName} はプログラムでもアイコンでもありません: プログラム (.exe)、.ico、.png の'
      + 'いずれかのファイルをドロップしてください。',
  },
  words: {
    kind: {
      nativeProgram: 'ドライバーかネイティブのシステム プログラム',
      os2Program: 'OS/2 のプログラム',
      posixProgram: 'POSIX のプログラム',
      windows9xDriver: 'Windows 9x のドライバー',
      windowsCeProgram: 'Windows CE のプログラム',
      efiApplication: 'EFI アプリケーション',
      efiBootServiceDriver: 'EFI ブート サービス ドライバー',
      efiRuntimeDriver: 'EFI ランタイム ドライバー',
      efiRomImage: 'EFI ROM イメージ',
      xboxProgram: 'Xbox のプログラム',
      windowsBootApplication: 'Windows ブート アプリケーション',
    },
    file: { program: 'プログラム', icon: 'アイコン' },
    picture: {
      jpeg: 'JPEG 画像',
      webp: 'WebP 画像',
    },
    reason: {
      ENOENT: 'そのようなファイルやフォルダーはありません',
      EACCES: 'アクセスが拒否されました',
      EISDIR: 'フォルダーです',
      EEXIST: 'フォルダーがあるべき場所にファイルがあります',
      ENOTDIR: 'フォルダーがあるべき場所にファイルがあります',
      ENAMETOOLONG: '名前が長すぎます',
    },
  },
  alternatives: { between: '、', beforeLast: '、' },
};
